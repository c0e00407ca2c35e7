#pragma once

#include "ScreenServices.h"

namespace vortana::screens {

// Fills the dialogs left unset with the skinned message, question and about dialogs.
screens::ScreenServices WithDefaultDialogs(screens::ScreenServices services);

} // namespace vortana::screens
