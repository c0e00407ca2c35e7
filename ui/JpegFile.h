#pragma once

#include <QImage>
#include <QString>

namespace vortana::ui {

// Skin and colour pictures are read as JPEG and as nothing else. Decoding by
// content would let a file named ".jpg" be an SVG or another format whose
// references pull in and show other files of the machine.
inline constexpr qint64 kMaxPictureFileBytes = 32 * 1024 * 1024;

// The picture of a regular JPEG file; a null image when the file is missing,
// is not a regular file, is not JPEG, or does not decode.
QImage ReadJpegFile(const QString &path);

} // namespace vortana::ui
