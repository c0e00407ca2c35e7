#include "LayoutPass.h"

#include "BarGauge.h"
#include "ControlTags.h"
#include "DesignUnits.h"
#include "DialogLayout.h"
#include "IniFile.h"
#include "LayoutValues.h"
#include "Screen.h"
#include "ShapeFrame.h"
#include "SkinPaths.h"
#include "Units.h"

#include <cmath>

namespace vortana::skin {

namespace {

// Converts and applies one key; false when the value fails or cannot be taken.
bool apply(ui::Screen &screen, QWidget *target, const layoutkeys::LayoutRow &row,
           const QString &text)
{
    using P = layoutkeys::LayoutProperty;
    switch (row.property) {
    case P::BorderWidth: {
        const std::optional<qint16> width = ParseInteger(text);
        auto *frame = qobject_cast<ui::ShapeFrame *>(target);
        if (!width || !frame || *width < 0 || *width > 8192)
            return false;
        frame->setBorderWidth(*width);
        return true;
    }
    case P::Visible: {
        const std::optional<bool> on = ParseLayoutFlag(text);
        if (!on)
            return false;
        target->setVisible(*on);
        return true;
    }
    case P::Segments: {
        const std::optional<bool> on = ParseLayoutFlag(text);
        auto *gauge = qobject_cast<ui::BarGauge *>(target);
        if (!on || !gauge)
            return false;
        gauge->setSegments(*on);
        return true;
    }
    default:
        break;
    }

    const std::optional<float> number = ParseNumber(text);
    if (!number)
        return false;
    const double value = *number;
    if (row.property == P::FontSize) {
        if (value <= 0 || value > ui::kMaxFontPoints)
            return false;
        ui::setFontPoints(target, value);
        return true;
    }
    if (row.property == P::FormWidth || row.property == P::FormHeight) {
        const double pixels = value / layoutkeys::kTwipsPerPixel;
        if (value < 0 || !std::isfinite(pixels) || pixels > ui::kMaxScreenPixels)
            return false;
        if (row.property == P::FormWidth)
            screen.setFormWidthTwips(value);
        else
            screen.setFormHeightTwips(value);
        return true;
    }

    const double pixels =
        row.unit == layoutkeys::LayoutUnit::Pixels ? value : screen.unitsToPixels(value);
    const bool isSize = row.property == P::Width || row.property == P::Height;
    // A size of 0 is a size a control can take (it is hidden); below 0 it has none.
    if (!ui::fitsPixels(pixels) || (isSize && value < 0))
        return false;
    const int px = int(std::lround(pixels));
    switch (row.property) {
    case P::Left:
        target->move(px, target->y());
        break;
    case P::Top:
        target->move(target->x(), px);
        break;
    case P::Width:
        target->resize(px, target->height());
        break;
    case P::Height:
        target->resize(target->width(), px);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace

LayoutResult RunLayoutPass(ui::Screen &screen, std::span<const layoutkeys::LayoutRow> rows,
                           const std::function<void()> &atEnd)
{
    LayoutResult result;
    QStringList keys;
    for (const layoutkeys::LayoutRow &row : rows)
        keys << QLatin1String(row.key);
    const IniSection layout(SkinIniPath(screen.app()), screen.Tag2(), keys);
    for (const layoutkeys::LayoutRow &row : rows) {
        QWidget *target = row.control ? screen.control(QLatin1String(row.control), row.index)
                                      : static_cast<QWidget *>(&screen);
        const QString text = layout.read(QLatin1String(row.key));
        if (!target || !apply(screen, target, row, text)) {
            result.failedKey = QLatin1String(row.key);
            return result;
        }
        ++result.applied;
    }
    result.complete = true;
    if (atEnd)
        atEnd();
    return result;
}

LayoutResult LayoutPass(ui::Screen &screen, std::span<const layoutkeys::LayoutRow> rows,
                        const std::function<void()> &atEnd)
{
    screen.setTag2(screen.app().state.skin.FormResolution);
    return RunLayoutPass(screen, rows, atEnd);
}

void DialogLayoutPass(ui::Screen &screen)
{
    screen.setTag2(layoutkeys::kDialogSizeClass);
}

} // namespace vortana::skin
