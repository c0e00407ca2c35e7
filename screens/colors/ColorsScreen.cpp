#include "ColorsScreen.h"

namespace vortana::screens {

namespace {
frmColors *openColorsScreen()
{
    for (ui::Screen *screen : ui::Screen::openScreens())
        if (auto *colors = qobject_cast<frmColors *>(screen))
            return colors;
    return nullptr;
}
} // namespace

frmColors *ShowColorsScreen(AppContext &app, ColorsServices services)
{
    // SKINS on the main menu behind an open colour settings screen: a second
    // one would hold edits and a question of its own about the same scheme.
    frmColors *screen = openColorsScreen();
    if (screen) {
        screen->setWindowState(screen->windowState() & ~Qt::WindowMinimized);
    } else {
        screen = new frmColors(app, std::move(services));
        screen->Open();
    }
    screen->show();
    screen->raise();
    screen->activateWindow();
    return screen;
}

} // namespace vortana::screens
