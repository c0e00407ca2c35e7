#pragma once

#include <QPixmap>

namespace vortana::ui {

// The pictures a screen's image set holds before any skin loads, drawn in
// code in the plain grey look of a desktop dialog. Slots as the skin loader
// numbers them: 0/1 button up/down, 2/3 check on/off, 4/5 close up/down,
// 6/7 minimise up/down, 8/9 radio on/off, 10/11 restore up/down.
QPixmap BuiltInSlotPicture(int slot);
QPixmap BuiltInGaugeFill();
// The 32 x 32 information sign of the message dialog.
QPixmap BuiltInInformationIcon();

inline constexpr int kSkinSlotCount = 12;

} // namespace vortana::ui
