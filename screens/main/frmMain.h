#pragma once

#include "ConnectSession.h"
#include "Screen.h"
#include "ScreenServices.h"

#include <QTimer>

#include <array>
#include <span>

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::ui {
class BarGauge;
class ImageBox;
class SkinLabel;
} // namespace vortana::ui

namespace vortana::screens {

// The main menu: the port and unit choices, restored from Local.Ini at load and
// stored on every close, CONNECT with its progress gauge, and the ways to the
// other screens. It refuses to close while a connection attempt is running.
class frmMain : public ui::Screen
{
    Q_OBJECT
public:
    static constexpr int kInitializeTimerMs = 1000;

    // Why the screen closed: only Exit (EXIT or the close box) may end the program.
    enum class CloseReason
    {
        Exit,
        HandOver,
        Skins
    };

    struct Hooks
    {
        std::function<void()> showDataMenu; // the hand-over after a scan
        std::function<void()> showColors;   // unset: SKINS is not offered yet
        std::function<void()> showAdvance;  // unset: the advanced settings screen, modal
    };

    frmMain(AppContext &app, ScreenServices services, Hooks hooks, QWidget *parent = nullptr);
    ~frmMain() override;

    // The load sequence: link parameters, layout pass, skins, layout pass,
    // colours; the stored port and units are restored at the end of each pass
    // that completes, and once at the end when none did.
    void Load();
    void LoadINISettings() override;
    void SaveINISettings() override;
    // The layout pass without the restore steps: the choices shown, saved or
    // not, stay, and so does the port opened for them; their marks take the
    // pictures of the scheme now in use.
    void LayOutAgain() override;

    // Buttons by index: 0 CONNECT, 1 ADVANCE, 2 SKINS, 3 EXIT, 4 MEDIA, 5 ABOUT.
    void buttonClicked(int index);
    void portChoice(int index); // 0 to 3: COM 1 to COM 4
    void unitChoice(int index); // 0 metric, 1 English

    // One line telling a failed attempt, for a connection made without a driver.
    using FailureReport = std::function<void(const QString &line)>;
    // CONNECT. A channel whose port did not open when it was chosen (or whose
    // device went away since) is opened once more first, so a cable plugged in
    // after the menu came up connects; a port that still will not open is
    // written to ErrorLog.Txt and standard error with its reason, and the
    // attempt then fails as before. With quietReport set the failure is told
    // through it in one line instead of the "INITIALIZE FAILED" dialog, and a
    // port problem goes to ErrorLog.Txt only when it differs from the last
    // one written, so retrying for hours does not fill the log.
    void Connect(FailureReport quietReport = {});

    CloseReason closeReason() const { return m_closeReason; }
    ui::BarGauge *ProgressGauge() const { return m_progress; }
    ui::ImageBox *imgSelected(int index) const { return m_imgSelected[index]; }
    ui::ImageBox *imgUnits(int index) const { return m_imgUnits[index]; }
    ui::SkinLabel *lblPort(int index) const { return m_lblPort[index]; }
    ui::SkinLabel *lblMetric() const { return m_lblMetric; }
    ui::SkinLabel *lblEnglish() const { return m_lblEnglish; }

protected:
    bool QueryUnload() override;

private:
    void buildControls();
    void restoreChoices();
    void showMarks(std::span<ui::ImageBox *const> marks, int on);
    void tellPortProblem();

    ScreenServices m_services;
    Hooks m_hooks;
    link::SerialLink *m_link = nullptr;
    NISSANRequestReceive::ConnectSession m_session;
    QTimer m_initializeTimer;
    CloseReason m_closeReason = CloseReason::Exit;
    bool m_restoredThisLoad = false;
    FailureReport m_quietReport;    // set for an attempt without a driver
    bool m_portProblemTold = false; // this attempt's failure is told already
    QString m_lastLoggedProblem;    // the port problem last written to the log

    ui::BarGauge *m_progress = nullptr;
    std::array<ui::ImageBox *, 4> m_imgSelected{};
    std::array<ui::ImageBox *, 2> m_imgUnits{};
    std::array<ui::SkinLabel *, 4> m_lblPort{};
    ui::SkinLabel *m_lblMetric = nullptr;
    ui::SkinLabel *m_lblEnglish = nullptr;
};

} // namespace vortana::screens
