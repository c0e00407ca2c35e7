#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vortana::screens {

// Every file the colour settings screen writes is written here, so each save
// is made and checked in one place.

struct ColorValue
{
    QString key;
    QString value; // decimal packed colour
};

// Writes the colours under their keys in section "Colors" of a scheme's layout
// file, all in one replacement of the file. Returns the keys that did not reach
// the file: none, or all of them (also when no file is named).
QStringList WriteSchemeColors(const QString &layoutFile, const QList<ColorValue> &colors);

// AUTO APPLY and the resolution, stored together when the screen closes without
// unsaved colours.
void WriteClosingSettings(const QString &localIni, bool autoApply, const QString &resolution);

// A scheme choice turns skins on and stores the scheme at once, in one replacement.
void WriteSchemeChoice(const QString &localIni, const QString &scheme);

} // namespace vortana::screens
