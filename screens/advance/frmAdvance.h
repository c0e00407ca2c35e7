#pragma once

#include "LinkEntries.h"
#include "Screen.h"

#include <array>
#include <functional>

class QLineEdit;

namespace vortana::screens {

// The advanced settings screen: the three initialisation bytes and the six
// pauses. APPLY takes entries the link can use into the running values and the
// per-user store; anything else is refused with a message naming the field.
class frmAdvance : public ui::Screen
{
    Q_OBJECT
public:
    using ShowMessage = std::function<void(const QString &text)>;

    // showMessage tells the user why APPLY refused; unset, the skinned message dialog.
    explicit frmAdvance(AppContext &app, ShowMessage showMessage = {}, QWidget *parent = nullptr);

    void Load();
    void LoadINISettings() override;

    // The button actions: 0 DEFAULT, 1 APPLY, 2 CLOSE.
    void buttonClicked(int index);
    void Default();
    // True when the entries were taken and stored. Entries the link cannot use
    // are refused; entries the store cannot keep are used for this run only.
    // Either way the message dialog tells the user.
    bool Apply();

    LinkEntries entries() const;
    void setEntries(const LinkEntries &entries);

    std::array<QLineEdit *, 3> txtEngine{};
    std::array<QLineEdit *, 6> txtD{};

private:
    void buildControls();

    ShowMessage m_showMessage;
};

} // namespace vortana::screens
