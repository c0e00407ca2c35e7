/*
 * Builds skin scheme folders of plain coloured pictures in a temporary home, so that a test can
 * tell from one pixel which picture a control shows. writeScheme paints each picture in a colour
 * worked out from its slot and tint, use selects the scheme in the app state, and CentreColor with
 * SameColor checks what came out. TableScreen makes the controls that a layout list names.
 */
#include "SkinFixture.h"

#include "BarGauge.h"
#include "ImageBox.h"
#include "ShapeFrame.h"
#include "SkinLabel.h"
#include "SkinsAndColors.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace vortana::test {

SkinHome::SkinHome()
{
    wire(app);
    app.home = path();
    app.state.skin.UseSkins = true;
    app.state.skin.FormResolution = QStringLiteral("500x300");
}

QColor SkinHome::slotColor(int slot, int tint)
{
    // Slot and tint both turn the hue, so a scheme rewritten with another tint can be told apart:
    // slot 1 has hue 23 at tint 0 and (23 + 303) % 360 = 326 at tint 3.
    return QColor::fromHsv((slot * 23 + tint * 101) % 360, 200, 60 + 12 * (slot % 16));
}

void SkinHome::writeScheme(const QString &scheme, const QString &resolution, const QByteArray &ini,
                           const QStringList &skip, int tint)
{
    const QString folder = schemeFolder(scheme, resolution);
    auto put = [&](const QString &name, const QColor &color, QSize size) {
        if (!skip.contains(name))
            writeSolidPicture(folder + name, color, size);
    };
    for (int slot = 0; slot < 12; ++slot)
        put(QLatin1String(ui::kSlotFiles[slot]), slotColor(slot, tint), {20, 10});
    put(QLatin1String(ui::kGaugeFillFile), gaugeColor(tint), {40, 8});
    put(resolution + QStringLiteral(".jpg"), backgroundColor(tint), {50, 30});
    put(QStringLiteral("306x184.jpg"), backgroundColor(tint), {30, 18});
    if (!skip.contains(QStringLiteral("ini")))
        write(folder + scheme + QStringLiteral(".Ini"), ini);
}

void SkinHome::use(const QString &scheme, const QString &previous, const QString &resolution)
{
    app.state.skin.SkinScheme = scheme;
    app.state.skin.PreviousSkinScheme = previous;
    app.state.skin.FormResolution = resolution;
}

QColor CentreColor(const QPixmap &picture)
{
    if (picture.isNull())
        return {};
    const QImage image = picture.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool SameColor(const QColor &a, const QColor &b)
{
    // The margin of 2 per channel absorbs JPEG loss in the backgrounds. An invalid colour, as
    // CentreColor gives for a null picture, matches nothing, not even another invalid one.
    return a.isValid() && b.isValid() && qAbs(a.red() - b.red()) <= 2 &&
           qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

TableScreen::TableScreen(AppContext &app, std::span<const layoutkeys::LayoutRow> rows, Unit unit)
    : ui::Screen(app, unit)
{
    for (const layoutkeys::LayoutRow &row : rows) {
        // Several rows may name the same control and index; the first one makes the widget and the
        // rest are passed over.
        if (!row.control || control(QLatin1String(row.control), row.index))
            continue;
        const QString name = QLatin1String(row.control);
        QWidget *w = nullptr;
        if (name.startsWith(QLatin1String("img")) || name.startsWith(QLatin1String("Image")) ||
            name.startsWith(QLatin1String("pic")))
            w = new ui::ImageBox;
        else if (name.startsWith(QLatin1String("lbl")) || name.startsWith(QLatin1String("Label")))
            w = new ui::SkinLabel(QStringLiteral("CAPTION"));
        else if (name.startsWith(QLatin1String("Shape")))
            w = new ui::ShapeFrame;
        else
            w = new ui::BarGauge;
        addControl(w, name, row.index);
    }
}

} // namespace vortana::test
