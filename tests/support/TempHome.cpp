/*
 * Reads and writes the files of a throw-away home for tests, resolving each relative path against
 * the temporary folder. The file and picture writers create the missing folders first and answer
 * false on failure, while a read of a file that cannot be opened gives empty bytes. The ini
 * helpers and the log reader work on the same folder, so nothing is kept in memory between calls.
 */
#include "TempHome.h"

#include "IniFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vortana::test {

bool TempHome::write(const QString &relative, const QByteArray &bytes) const
{
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    // A short write counts as a failure too, not just a file that did not open.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray TempHome::read(const QString &relative) const
{
    QFile f(path(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TempHome::remove(const QString &relative) const
{
    QFile::remove(path(relative));
}

bool TempHome::writePicture(const QString &relative, const QImage &image) const
{
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    return image.save(path(relative), "JPEG", 100);
}

bool TempHome::writeSolidPicture(const QString &relative, const QColor &color, QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return writePicture(relative, image);
}

QString TempHome::schemeFolder(const QString &scheme, const QString &resolution)
{
    return QStringLiteral("Skins/%1/%2/").arg(scheme, resolution);
}

QColor TempHome::asStored(const QColor &c)
{
    // Same format and quality as writePicture(), so the result compares with pixels read back from
    // a written picture.
    QImage flat(16, 16, QImage::Format_RGB32);
    flat.fill(c);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    flat.save(&buffer, "JPEG", 100);
    return QImage::fromData(bytes, "JPEG").pixelColor(8, 8);
}

bool TempHome::writeShipped(vortana::assets::HomeParts parts, QString *error) const
{
    return vortana::assets::WriteHome(path(), parts, error);
}

QString TempHome::errorLog() const
{
    return QString::fromLocal8Bit(read(QStringLiteral("ErrorLog.Txt")));
}

void TempHome::writeLocal(const QString &section, const QString &key, const QString &value) const
{
    // write() truncates, so the empty file is made only when none is there.
    if (!QFile::exists(localIni()))
        write(QStringLiteral("Local.Ini"), {});
    WriteIniValue(section, key, value, localIni());
}

QString TempHome::local(const QString &section, const QString &key) const
{
    return ReadIniValue(section, key, localIni());
}

} // namespace vortana::test
