/*
 * Opens the main menu, the data menu and the colours screen, and reports when the user has left
 * the program. The screens get callbacks that lead back here, so the way from one to the next is
 * decided in this class.
 */
#include "ScreenFlow.h"

#include "AppContext.h"
#include "ColorsScreen.h"
#include "DefaultDialogs.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QApplication>

namespace vortana::screens {

ScreenFlow::ScreenFlow(AppContext &app, ScreenServices services, QObject *parent)
    : QObject(parent), m_app(app), m_services(std::move(services))
{}

ScreenFlow::~ScreenFlow() = default;

frmMain *ScreenFlow::showMainMenu()
{
    if (m_main && m_main->isVisible()) {
        m_main->raise();
        m_main->activateWindow();
        return m_main;
    }
    frmMain::Hooks hooks;
    hooks.showDataMenu = [this] { showDataMenu(); };
    hooks.showColors = [this] { showColors(); };
    auto *screen = new frmMain(m_app, m_services, std::move(hooks));
    m_main = screen;
    // Connected before Load and show, so an early close is not missed. The handler gets this very
    // screen, since m_main may point to a newer menu by then.
    connect(screen, &ui::Screen::closed, this, [this, screen] { mainMenuClosed(screen); });
    screen->Load();
    screen->show();
    return screen;
}

frmMenu *ScreenFlow::showDataMenu()
{
    auto *screen = new frmMenu(m_app, m_services, [this] { showMainMenu(); });
    m_menu = screen;
    screen->Load();
    screen->show();
    return screen;
}

void ScreenFlow::showColors()
{
    screens::ColorsServices services;
    services.showMainMenu = [this] { showMainMenu(); };
    services.showMessage = [this](const QString &text, QWidget *parent) {
        screens::WithDefaultDialogs(m_services).showMessage(m_app, text, parent);
    };
    screens::ShowColorsScreen(m_app, std::move(services));
}

void ScreenFlow::mainMenuClosed(frmMain *screen)
{
    if (screen->closeReason() != frmMain::CloseReason::Exit)
        return;
    // An exit ends the program only when no other Screen is visible; the closing one is left out
    // of the count.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != screen && w->isVisible() && qobject_cast<ui::Screen *>(w))
            return;
    }
    emit finished();
}

} // namespace vortana::screens
