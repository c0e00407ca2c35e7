#pragma once

#include "ScreenServices.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QObject>
#include <QPointer>

namespace vortana {
struct AppContext;
}

namespace vortana::screens {

// Which screen follows which: start-up and the data menu's close show the main
// menu, the hand-over shows the data menu, SKINS the colour settings screen.
// Every screen is created afresh when shown and deleted after it closed.
// finished() is the end of the program: the main menu closed by EXIT or its
// close box while no other screen is open.
class ScreenFlow : public QObject
{
    Q_OBJECT
public:
    ScreenFlow(AppContext &app, ScreenServices services, QObject *parent = nullptr);
    ~ScreenFlow() override;

    // Creates, loads and shows the main menu; an open one is only brought forward.
    frmMain *showMainMenu();
    frmMenu *showDataMenu();
    void showColors();

    frmMain *mainMenu() const { return m_main; }
    frmMenu *dataMenu() const { return m_menu; }

signals:
    void finished();

private:
    void mainMenuClosed(frmMain *screen);

    AppContext &m_app;
    ScreenServices m_services;
    QPointer<frmMain> m_main;
    QPointer<frmMenu> m_menu;
};

} // namespace vortana::screens
