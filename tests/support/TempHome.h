#pragma once

#include "HomeWriter.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace vortana::test {

// A runtime home in a temporary folder, removed with it. Files go by their path
// relative to the home; pictures are written as JPEG at full quality, the only
// format the program reads them in; the shipped skins and Local.Ini are laid
// out on request as the build lays them out.
class TempHome
{
public:
    QString path() const { return dir.path(); }
    QString path(const QString &relative) const { return dir.filePath(relative); }
    QString filePath(const QString &relative) const { return dir.filePath(relative); }

    // Creates the folders on the way; false when the file could not be written.
    bool write(const QString &relative, const QByteArray &bytes) const;
    QByteArray read(const QString &relative) const; // empty when missing
    void remove(const QString &relative) const;
    bool writePicture(const QString &relative, const QImage &image) const;
    bool writeSolidPicture(const QString &relative, const QColor &color, QSize size) const;
    // Skins/<scheme>/<resolution>/, where a scheme's pictures and layout file live.
    static QString schemeFolder(const QString &scheme, const QString &resolution);
    // The colour a flat area of c comes back as from such a picture: JPEG shifts
    // colours a little, so a test compares with what was stored.
    static QColor asStored(const QColor &c);

    // The shipped skins (and Local.Ini, lists, bitmaps) as the given parts name.
    bool writeShipped(vortana::assets::HomeParts parts, QString *error = nullptr) const;

    QString errorLog() const; // ErrorLog.Txt, empty when nothing was logged

    // Local.Ini in this home: one value written (the file made when missing) or read.
    QString localIni() const { return path(QStringLiteral("Local.Ini")); }
    void writeLocal(const QString &section, const QString &key, const QString &value) const;
    QString local(const QString &section, const QString &key) const;

    QTemporaryDir dir;
};

} // namespace vortana::test
