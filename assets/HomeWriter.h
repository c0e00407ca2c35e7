#pragma once

#include <QFlags>
#include <QString>

namespace Assets {

enum class HomePart
{
    Skins = 0x1,    // scheme folders, scheme lists, the display list and the colour pictures
    LocalIni = 0x2, // Local.Ini, written only where none exists so a user's choices survive
};
Q_DECLARE_FLAGS(HomeParts, HomePart)
Q_DECLARE_OPERATORS_FOR_FLAGS(HomeParts)

// Lays out a runtime home under `home`. Needs a QGuiApplication (pictures and font metrics).
// Returns false with a description of the first file that could not be written.
bool writeHome(const QString &home, HomeParts parts, QString *error = nullptr);

} // namespace Assets
