/*
 * Builds the main menu and turns clicks into port, unit and connection steps. The choices live in
 * the application state and the marks mirror them: portChoice stores a port and opens it on the
 * one link this screen holds, and Connect later hands that same link to the handshake. The
 * handshake reaches the progress gauge, timer, message dialog and hand-over through m_session,
 * which the constructor fills. Load has to follow construction, because it restores the stored
 * choices into the controls.
 */
#include "frmMain.h"

#include "AppContext.h"
#include "BarGauge.h"
#include "ChannelSteps.h"
#include "ControlTags.h"
#include "DefaultDialogs.h"
#include "Handshake.h"
#include "ImageBox.h"
#include "LayoutPass.h"
#include "LinkParameters.h"
#include "MainMenuLayout.h"
#include "PortReport.h"
#include "ScreenKit.h"
#include "SerialLink.h"
#include "ShapeFrame.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"
#include "StoredChoices.h"
#include "Version.h"
#include "frmAdvance.h"

#include <QPainter>
#include <QPainterPath>

namespace vortana::screens {

namespace {

constexpr const char *kButtonCaptions[] = {"CONNECT", "ADVANCE", "SKINS", "EXIT", "MEDIA", "ABOUT"};

// Left and top, then width and height where a size is given, in twips, 1440 to the inch: at 96
// dots per inch the 480 of Image2 is 480 / 15 = 32 pixels. An index of -1 stands for a control
// outside an array. Name and index have to match those given in buildControls.
constexpr DesignPlace kDesign[] = {
    {"lblCaption", -1, 510, 330},
    kMinimizeBoxPlace,
    kCloseBoxPlace,
    {"Shape1", -1, 630, 915, 3915, 990},
    {"Image2", -1, 945, 1140, 480, 480},
    {"imgSelected", 0, 1680, 1110, 210, 210},
    {"imgSelected", 1, 3015, 1103, 225, 225},
    {"imgSelected", 2, 1680, 1485, 225, 225},
    {"imgSelected", 3, 3015, 1485, 225, 225},
    {"lblPort1", -1, 1995, 1110},
    {"lblPort2", -1, 3315, 1110},
    {"lblPort3", -1, 1995, 1485},
    {"lblPort4", -1, 3315, 1485},
    {"Shape2", -1, 4635, 915, 2145, 990},
    {"imgUnits", 0, 4815, 1110, 210, 210},
    {"imgUnits", 1, 4815, 1485, 210, 210},
    {"lblMetric", -1, 5100, 1110},
    {"lblEnglish", -1, 5100, 1485},
    {"imgButtons", 0, 1545, 2385, kButtonWidth, kButtonHeight},
    {"lblButtons", 0, 1815, 2445},
    {"imgButtons", 1, 3060, 2385, kButtonWidth, kButtonHeight},
    {"lblButtons", 1, 3345, 2445},
    {"imgButtons", 2, 4560, 2370, kButtonWidth, kButtonHeight},
    {"lblButtons", 2, 5025, 2445},
    {"imgButtons", 3, 1545, 2895, kButtonWidth, kButtonHeight},
    {"lblButtons", 3, 2010, 2970},
    {"imgButtons", 4, 3060, 2895, kButtonWidth, kButtonHeight},
    {"lblButtons", 4, 3465, 2970},
    {"imgButtons", 5, 4560, 2895, kButtonWidth, kButtonHeight},
    {"lblButtons", 5, 4950, 2970},
    {"ProgressGauge", -1, 630, 3795, 6105, 435},
};

// The picture beside the port choices before any skin: a serial plug.
QPixmap portPicture()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shell;
    shell.moveTo(3, 9);
    shell.lineTo(29, 9);
    shell.lineTo(25, 23);
    shell.lineTo(7, 23);
    shell.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(170, 175, 185));
    p.drawPath(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    // Five pins at x 8 to 24, then four below at x 10 to 22: both rows are centred on x 16, the
    // middle of the picture.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(8 + i * 4, 13.5), 1.3, 1.3);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(10 + i * 4, 18.5), 1.3, 1.3);
    return picture;
}

} // namespace

frmMain::frmMain(AppContext &app, ScreenServices services, Hooks hooks, QWidget *parent)
    : ui::Screen(app, Unit::Twips, parent),
      m_services(screens::WithDefaultDialogs(std::move(services))), m_hooks(std::move(hooks))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Without a link factory m_link stays null: the choices still work, but no port is opened and
    // Connect returns early.
    if (m_services.makeLink)
        m_link = m_services.makeLink(this);

    m_initializeTimer.setInterval(kInitializeTimerMs);
    connect(&m_initializeTimer, &QTimer::timeout, this,
            [this] { NISSANRequestReceive::InializeTimerFired(this->app(), m_session); });

    // Must run before the session is filled below, which takes the gauge's state from m_progress.
    buildControls();

    m_session.ProgressGauge = m_progress->state();
    m_session.hooks.startInitializeTimer = [this] { m_initializeTimer.start(); };
    m_session.hooks.stopInitializeTimer = [this] { m_initializeTimer.stop(); };
    // In a quiet attempt the text goes to the caller's report instead of a dialog, and is dropped
    // when the port problem was told already, so one failure is not told twice.
    m_session.hooks.showMessageDialog = [this](const QString &text) {
        if (m_quietReport) {
            if (!m_portProblemTold)
                m_quietReport(text);
            return;
        }
        m_services.showMessage(this->app(), text, this);
    };
    // The reason is set before close(), so whoever reacts to the closing reads HandOver and not
    // the default Exit, which may end the program.
    m_session.hooks.closeMainMenu = [this] {
        m_closeReason = CloseReason::HandOver;
        close();
    };
    m_session.hooks.showDataMenu = [this] {
        if (m_hooks.showDataMenu)
            m_hooks.showDataMenu();
    };
}

frmMain::~frmMain() = default;

void frmMain::buildControls()
{
    AddChromeAndTitle(*this, QStringLiteral("MAIN MENU (VER ") + QLatin1String(kVersion) +
                                 QLatin1Char(')'));

    auto *shape1 = addControl(new ui::ShapeFrame, QStringLiteral("Shape1"));
    shape1->setBorderWidth(2);

    auto *image2 = addControl(new ui::ImageBox, QStringLiteral("Image2"));
    image2->setStretch(true);
    image2->setPicture(portPicture());

    for (int i = 0; i < 4; ++i) {
        m_imgSelected[i] = addControl(new ui::ImageBox, QStringLiteral("imgSelected"), i);
        m_imgSelected[i]->setStretch(true);
        m_imgSelected[i]->setPicture(imgSkins(ui::SkinSlot::RadioOff)->picture());
        connect(m_imgSelected[i], &ui::ImageBox::clicked, this, [this, i] { portChoice(i); });
    }
    // Names and captions count from 1, choices from 0: i = 2 makes lblPort3 with COM 3 and calls
    // portChoice(2).
    for (int i = 0; i < 4; ++i) {
        m_lblPort[i] = AddLabel(*this, QStringLiteral("lblPort%1").arg(i + 1), -1,
                                QStringLiteral("COM %1").arg(i + 1), 9.75);
        connect(m_lblPort[i], &ui::SkinLabel::clicked, this, [this, i] { portChoice(i); });
    }

    auto *shape2 = addControl(new ui::ShapeFrame, QStringLiteral("Shape2"));
    shape2->setBorderWidth(2);

    for (int i = 0; i < 2; ++i) {
        m_imgUnits[i] = addControl(new ui::ImageBox, QStringLiteral("imgUnits"), i);
        m_imgUnits[i]->setStretch(true);
        m_imgUnits[i]->setPicture(imgSkins(ui::SkinSlot::RadioOff)->picture());
        connect(m_imgUnits[i], &ui::ImageBox::clicked, this, [this, i] { unitChoice(i); });
    }
    m_lblMetric = AddLabel(*this, QStringLiteral("lblMetric"), -1, QStringLiteral("METRIC"), 9.75);
    m_lblEnglish =
        AddLabel(*this, QStringLiteral("lblEnglish"), -1, QStringLiteral("ENGLISH"), 9.75);
    connect(m_lblMetric, &ui::SkinLabel::clicked, this, [this] { unitChoice(0); });
    connect(m_lblEnglish, &ui::SkinLabel::clicked, this, [this] { unitChoice(1); });

    for (int i = 0; i < int(std::size(kButtonCaptions)); ++i)
        skin::AddButtonPair(*this, i, QString::fromLatin1(kButtonCaptions[i]), 8.25);
    skin::WireButtonArrays(*this, int(std::size(kButtonCaptions)),
                           [this](int i) { buttonClicked(i); });

    m_progress =
        AddBarGauge(*this, QStringLiteral("ProgressGauge"), 0, 100, 100, QStringLiteral("VORTANA"));
    // The handshake and the scan move it without letting events run.
    m_progress->setRepaintsAtOnce(true);

    PlaceDesign(*this, kDesign);
}

// The link parameters are read first because the load sequence can already open the stored port,
// through LoadINISettings and restoreChoices. m_restoredThisLoad tells afterwards whether a pass
// got that far.
void frmMain::Load()
{
    if (app().settings)
        LoadLinkParameters(app().state.params, *app().settings);
    m_restoredThisLoad = false;
    SkinsAndColors::RunLoadSequence(app(), *this);
    // With no complete layout pass the stored choices still hold: the saved
    // port is opened and the units set, and closing stores them unchanged.
    if (!m_restoredThisLoad)
        restoreChoices();
}

void frmMain::LoadINISettings()
{
    skin::LayoutPass(*this, layoutkeys::kMainMenuLayout, [this] { restoreChoices(); });
}

void frmMain::LayOutAgain()
{
    skin::LayoutPass(*this, layoutkeys::kMainMenuLayout);
    const UserChoices &choices = app().state.choices;
    // ComPort counts from 1 and the marks from 0: COM 3 lights mark 2. Units that are neither "1"
    // nor "2" give -1, which leaves both marks off.
    showMarks(m_imgSelected, choices.ComPort - 1);
    showMarks(m_imgUnits, choices.TypeUnits == QLatin1String("2")   ? 1
                          : choices.TypeUnits == QLatin1String("1") ? 0
                                                                    : -1);
}

// Works as a radio group: the marks are all switched off, then the one at the given index is lit.
// An index outside the span lights none. The pictures are fetched on each call, so the marks
// follow a changed skin.
void frmMain::showMarks(std::span<ui::ImageBox *const> marks, int on)
{
    for (ui::ImageBox *mark : marks)
        mark->setPicture(imgSkins(ui::SkinSlot::RadioOff)->picture());
    if (on >= 0 && on < int(marks.size()))
        marks[on]->setPicture(imgSkins(ui::SkinSlot::RadioOn)->picture());
}

void frmMain::restoreChoices()
{
    m_restoredThisLoad = true;
    // Read from the program folder by name, whatever LocalIniPath says.
    const StoredChoices stored = ReadStoredChoices(app().home);
    // Set before portChoice, which ignores an index outside 0 to 3: a stored port of 7 would stay
    // in ComPort with no mark lit and nothing opened, until SaveINISettings turns it into 1.
    app().state.choices.ComPort = qint16(stored.comPort);
    portChoice(stored.comPort - 1);
    unitChoice(stored.english ? 1 : 0);
}

void frmMain::portChoice(int index)
{
    if (index < 0 || index > 3)
        return;
    showMarks(m_imgSelected, index);
    app().state.choices.ComPort = qint16(index + 1);
    // A port that cannot be opened ends the choice quietly; CONNECT then fails.
    if (m_link)
        NISSANRequestReceive::OpenMainChannel(app(), *m_link, index + 1);
}

void frmMain::unitChoice(int index)
{
    if (index < 0 || index > 1)
        return;
    showMarks(m_imgUnits, index);
    SetUnits(app().state.choices, index == 1);
}

void frmMain::Connect(FailureReport quietReport)
{
    // Replaced on each attempt: a press of CONNECT passes an empty report, which ends an earlier
    // quiet mode. It stays set after Connect returns, for the session's message hook reads it.
    m_quietReport = std::move(quietReport);
    m_portProblemTold = false;
    if (!m_link)
        return;
    // Choosing the current port again is what reopens it. If that fails too, the reason is
    // reported and the handshake is still started, so the attempt ends by its usual failure path.
    if (!m_link->isOpen())
        portChoice(app().state.choices.ComPort - 1);
    if (!m_link->isOpen())
        tellPortProblem();
    NISSANRequestReceive::InitializeEcu(app(), *m_link, m_session);
}

void frmMain::tellPortProblem()
{
    // With no reason known nothing is told here and m_portProblemTold stays false, so the
    // handshake's own failure text still gets through.
    const std::optional<link::PortProblem> problem = m_link->openProblem();
    if (!problem)
        return;
    const int port = app().state.choices.ComPort;
    const bool quiet = bool(m_quietReport);
    const QString line = PortProblemLine(port, *problem);
    // A press by hand is logged each time, a quiet retry only if its line differs from the last
    // one logged. Three quiet retries in a row that meet the same new problem give one entry.
    const bool toLog = !quiet || line != m_lastLoggedProblem;
    ReportPortProblem(app(), QStringLiteral("frmMain"), QStringLiteral("Connect"), port, *problem,
                      toLog);
    if (toLog)
        m_lastLoggedProblem = line;
    m_portProblemTold = quiet;
}

void frmMain::buttonClicked(int index)
{
    switch (index) {
    case 0:
        Connect();
        break;
    case 1:
        if (m_hooks.showAdvance) {
            m_hooks.showAdvance();
        } else {
            frmAdvance advance(app());
            advance.Load();
            advance.showModal();
        }
        break;
    case 2:
        if (m_hooks.showColors) {
            m_hooks.showColors();
            m_closeReason = CloseReason::Skins;
            close();
        } else {
            m_services.showMessage(app(), kNotImplemented, this);
        }
        break;
    case 3:
        m_closeReason = CloseReason::Exit;
        close();
        break;
    case 4:
        m_services.showMessage(app(), kNotImplemented, this);
        break;
    case 5:
        m_services.showAbout(app(), this);
        break;
    default:
        break;
    }
}

// Returning false keeps the screen open. A running handshake uses m_link and m_session, which
// belong to this screen and would be deleted with it.
bool frmMain::QueryUnload()
{
    if (app().state.link.Connecting) {
        // A refused hand-over or SKINS leaves the screen as it was.
        m_closeReason = CloseReason::Exit;
        return false;
    }
    // The port is released here, so the next screen can open the same device through a link of its
    // own.
    if (m_link && m_link->isOpen())
        m_link->close();
    return true;
}

void frmMain::SaveINISettings()
{
    AppState &s = app().state;
    // Corrected before the path is checked, so the state holds a port from 1 to 4 even when
    // nothing gets written.
    if (s.choices.ComPort < 1 || s.choices.ComPort > 4)
        s.choices.ComPort = 1;
    // Without a Local.Ini at start-up nothing is stored during the run.
    if (s.skin.LocalIniPath.isEmpty())
        return;
    if (!WriteStoredChoices(s.choices, s.skin.LocalIniPath))
        m_services.showMessage(app(), NotSavedMessage(s.skin.LocalIniPath), this);
}

} // namespace vortana::screens
