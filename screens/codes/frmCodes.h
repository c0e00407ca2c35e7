#pragma once

#include "CodesVisit.h"
#include "FaultCodes.h"
#include "Screen.h"

#include <QPointer>

#include <memory>
#include <optional>

class QListWidget;

#include "ScreenServices.h"
#include "SerialLink.h"

namespace vortana::ui {
class SkinLabel;
}

namespace vortana::screens {

// The fault code screen (DTC): the codes the unit has stored, each with its
// meaning from the home's FaultCodes.ini and whether it is present now or was
// last seen some starts ago, and the unit's identity. It reads them when it
// opens, on the data menu's second channel, which it opens only for the
// reading and closes again, so the stream never shares the port with it.
// READ reads again; ERASE asks first, erases and reads again; CLOSE goes back
// to the data menu.
class frmCodes : public ui::Screen
{
    Q_OBJECT
public:
    // confirm asks the erase question; unset, the prompter does.
    frmCodes(AppContext &app, link::SerialLink *channel, Confirm confirm = {},
             QWidget *parent = nullptr);
    ~frmCodes() override;

    // Layout, skins and colours; the caller shows the screen, then calls Read().
    void Load();
    void LoadINISettings() override;

    // 0 READ, 1 ERASE, 2 CLOSE.
    void buttonClicked(int index);
    void Read();
    void Erase();

    QListWidget *lstCodes() const { return m_list; }
    ui::SkinLabel *lblIdentity() const { return m_identity; }
    // The rows as the list shows them.
    QStringList rows() const;
    const std::optional<NISSANRequestReceive::CodesReading> &reading() const { return m_reading; }
    // A reading or an erase is under way with the unit.
    bool visiting() const { return bool(m_visit); }
    // After an erase: whether the reading after it showed no code; nothing otherwise.
    std::optional<bool> erased() const;

    // The question before an erase.
    static QString eraseQuestion();

    // The codes of the reading shown, for the drive log: "13 engine coolant temperature
    // sensor, present now"; and the unit's part number, else its identity in hex.
    QStringList codesText() const;
    QString unitText() const;

signals:
    // A reading of the codes came back whole (after READ, ERASE or the first).
    void codesRead();

private:
    void buildControls();
    void styleList();
    // Opens the channel and starts the visit; the channel closes and the list shows
    // the result when it ends, or the port's problem at once.
    void visit(bool erase);
    // The visit stopped where it is (the stop byte sent), the channel closed.
    void endVisit();
    void closeEvent(QCloseEvent *event) override;
    void showReading();
    void showRows(const QStringList &rows, bool selectable);

    // The data menu's: it may go before this screen does.
    QPointer<link::SerialLink> m_channel;
    Confirm m_confirm;
    std::unique_ptr<NISSANRequestReceive::CodesVisit> m_visit;
    std::optional<NISSANRequestReceive::CodesReading> m_reading;
    // Set after an erase: its own answer, for the verdict shown with the reading after it.
    std::optional<NISSANRequestReceive::ExchangeResult> m_erase;
    QString m_portProblem;
    QListWidget *m_list = nullptr;
    ui::SkinLabel *m_identity = nullptr;
};

// [Codes] Enabled in Local.Ini: the fault code screen in place of the placeholder.
bool CodesEnabled(const QString &localIniPath);

} // namespace vortana::screens
