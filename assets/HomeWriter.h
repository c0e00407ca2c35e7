#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

namespace vortana::assets {

enum class HomePart
{
    Skins = 0x1,    // scheme folders, scheme lists, the display list and the colour pictures
    LocalIni = 0x2, // Local.Ini, written only where none exists so a user's choices survive
};
Q_DECLARE_FLAGS(HomeParts, HomePart)
Q_DECLARE_OPERATORS_FOR_FLAGS(HomeParts)

// Lays out a runtime home under `home`. Needs a QGuiApplication (pictures and font metrics).
// Returns false with a description of the first file that could not be written.
//
// `record`, when given, names a file outside the home holding the hash of every file
// written there before. A file that exists is then replaced only while it still holds
// exactly what was written before, so the colours a user saved into a layout file survive
// a rebuild of the defaults; `kept` lists the files left alone. Without a record, skin
// files are replaced and an existing Local.Ini is kept.
bool WriteHome(const QString &home, HomeParts parts, QString *error = nullptr,
               const QString &record = QString(), QStringList *kept = nullptr);

// The sizes of the program's icon in the hicolor theme.
inline constexpr int kIconSizes[] = {32, 48, 64, 128, 256};

// Writes <dir>/<n>x<n>/apps/vortana.png for every icon size, dir being a hicolor theme
// folder. Returns false with a description of the first file that could not be written.
bool WriteIcons(const QString &dir, QString *error = nullptr);

} // namespace vortana::assets
