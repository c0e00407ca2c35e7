#pragma once

#include "SkinSlots.h"

#include <QPixmap>

namespace vortana::ui {

// The pictures a screen's image set holds before any skin loads, drawn in
// code in the plain grey look of a desktop dialog.
QPixmap BuiltInSlotPicture(SkinSlot slot);
QPixmap BuiltInGaugeFill();
// The 32 x 32 information sign of the message dialog.
QPixmap BuiltInInformationIcon();

} // namespace vortana::ui
