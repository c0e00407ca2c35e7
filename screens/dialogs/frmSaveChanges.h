#pragma once

#include "Screen.h"

namespace vortana::ui {
class SkinLabel;
}

namespace vortana::screens {

// The confirmation dialog with YES, NO and CANCEL. Only CANCEL acts: it
// closes the dialog; the pictures press and release but take no click.
class frmSaveChanges : public ui::Screen
{
    Q_OBJECT
public:
    explicit frmSaveChanges(AppContext &app, QWidget *parent = nullptr);

    void setMessage(const QString &text);
    void LoadINISettings() override;

    ui::SkinLabel *lblMessage = nullptr;
};

} // namespace vortana::screens
