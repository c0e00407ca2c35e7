#pragma once

#include "frmColors.h"

namespace vortana::screens {

// Opens the colour settings screen from the main menu: creates it, runs its
// opening sequence and shows it without waiting. Closing it (by any way,
// including the reopening after a scheme choice) calls services.showMainMenu.
// A colour settings screen open already is only brought forward.
frmColors *ShowColorsScreen(AppContext &app, ColorsServices services);

} // namespace vortana::screens
