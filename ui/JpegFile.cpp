#include "JpegFile.h"

#include "SafeFile.h"

#include <QBuffer>
#include <QImageReader>

namespace vortana::ui {

QImage ReadJpegFile(const QString &path)
{
    std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxPictureFileBytes);
    // Every JPEG stream begins with a start-of-image marker followed by another marker.
    if (!bytes || !bytes->startsWith("\xFF\xD8\xFF"))
        return {};
    QBuffer buffer(&*bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // The reader's allocation limit refuses pictures too big to hold.
    return reader.read();
}

} // namespace vortana::ui
