#pragma once

#include <QString>

namespace vortana::layoutkeys {

// The size class of the advanced settings screen and the dialogs. Their layout
// pass reads no key: it only names the section of their chrome keys and their
// background picture.
inline const QString kDialogSizeClass = QStringLiteral("306x184");

} // namespace vortana::layoutkeys
