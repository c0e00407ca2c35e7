#include "ColorsScreen.h"

namespace vortana::colors {

frmColors *ShowColorsScreen(AppContext &app, ColorsServices services)
{
    auto *screen = new frmColors(app, std::move(services));
    screen->Open();
    screen->show();
    screen->raise();
    screen->activateWindow();
    return screen;
}

} // namespace vortana::colors
