#pragma once

#include "AppContext.h"
#include "ColorsScreen.h"
#include "SkinsAndColors.h"
#include "TempHome.h"
#include "TestServices.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

namespace vortana::test {

// A runtime home in a temporary folder: Local.Ini, the lists, the colour
// pictures and skin schemes whose every picture is one flat colour, so a test
// can tell by a pixel which scheme a control was drawn from.
class ColorsHome : public TempHome, public TestServices
{
public:
    ColorsHome()
    {
        wire(app);
        app.home = path();
        app.state.skin.LocalIniPath = localIni();
        app.state.skin.UseSkins = true;
        app.state.skin.SkinScheme = QStringLiteral("Night");
        app.state.skin.PreviousSkinScheme = QStringLiteral("Night");
        app.state.skin.FormResolution = QStringLiteral("500x300");
        write(QStringLiteral("Local.Ini"), "[Skins]\r\nUseSkins=True\r\nSkinScheme=Night\r\n"
                                           "Form Resolution=500x300\r\n[frmColors]\r\n"
                                           "AutoApply=False\r\n");
        write(QStringLiteral("DisplayList.ini"), "500x300\r\n800x480\r\n");
        write(QStringLiteral("Skins/500x300List.ini"), "Night\r\nDay\r\n");
        write(QStringLiteral("Skins/800x480List.ini"), "Day\r\nNight\r\n");
        writePalette();
        writeScheme(QStringLiteral("Night"), QStringLiteral("500x300"), QColor(20, 20, 60));
        writeScheme(QStringLiteral("Day"), QStringLiteral("500x300"), QColor(200, 200, 120));
        writeScheme(QStringLiteral("Day"), QStringLiteral("800x480"), QColor(220, 180, 40));
    }

    // The palette: four 50 x 50 quadrants; the square: one colour.
    static inline const QColor kTopLeft{254, 0, 0};
    static inline const QColor kTopRight{0, 254, 0};
    static inline const QColor kBottomLeft{0, 0, 254};
    static inline const QColor kBottomRight{10, 20, 30};
    static inline const QColor kSquare{255, 255, 0};
    void writePalette() const
    {
        QImage palette(100, 100, QImage::Format_RGB32);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                palette.setPixelColor(x, y,
                                      y < 50 ? (x < 50 ? kTopLeft : kTopRight)
                                             : (x < 50 ? kBottomLeft : kBottomRight));
        writePicture(QStringLiteral("Bitmaps/ColorPicker.Jpg"), palette);
        QImage square(20, 20, QImage::Format_RGB32);
        square.fill(kSquare);
        writePicture(QStringLiteral("Bitmaps/ColorSquare.Jpg"), square);
    }

    // Every layout key with a value in design geometry, scaled for the
    // resolution, plus the colours. overrides replace or (empty value) drop keys.
    void writeScheme(const QString &scheme, const QString &resolution, const QColor &look,
                     const QMap<QString, QString> &overrides = {}) const
    {
        const QString folder = schemeFolder(scheme, resolution);
        QStringList files;
        for (const char *file : ui::kSlotFiles)
            files << QLatin1String(file);
        files << QLatin1String(ui::kGaugeFillFile);
        for (int slot = 0; slot < files.size(); ++slot)
            writeSolidPicture(folder + files[slot], lookOf(look, slot), {12, 12});
        writeSolidPicture(folder + resolution + QStringLiteral(".jpg"), look, {40, 40});
        write(folder + scheme + QStringLiteral(".Ini"), layoutText(resolution, overrides));
    }

    static QByteArray layoutText(const QString &resolution,
                                 const QMap<QString, QString> &overrides);

    static QColor lookOf(const QColor &look, int slot)
    {
        return asStored(look.lighter(100 + 4 * slot));
    }

    AppContext app;
};

} // namespace vortana::test
