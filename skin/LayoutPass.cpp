/*
 * Places a screen's controls from a table of rows, each naming a property and, unless it means the
 * screen itself, a control. RunLayoutPass takes the values as text from the skin's ini file, and
 * ApplyDesign takes them as numbers from a design table; both end in the same small setters, which
 * check a value before they use it. Rows are applied in table order up to the first failure, whose
 * key is reported, and what was applied before it stays.
 */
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

using P = layoutkeys::LayoutProperty;

bool applyFont(QWidget *target, double points)
{
    // A refused size leaves the font as it was and counts as a failed key for the caller.
    if (points <= 0 || points > ui::kMaxFontPoints)
        return false;
    ui::SetFontPoints(target, points);
    return true;
}

bool applyFormSize(ui::Screen &screen, P property, double twips)
{
    // The pixels serve only for the range check; the screen is given the twips. isfinite also
    // refuses NaN, which passes both comparisons.
    const double pixels = twips / layoutkeys::kTwipsPerPixel;
    if (twips < 0 || !std::isfinite(pixels) || pixels > ui::kMaxScreenPixels)
        return false;
    if (property == P::FormWidth)
        screen.setFormWidthTwips(twips);
    else
        screen.setFormHeightTwips(twips);
    return true;
}

bool applyPlace(QWidget *target, P property, double pixels)
{
    // Tested before rounding, so a width of -0.4 is refused although it would round to 0. A
    // negative left or top is allowed if it fits.
    const bool isSize = property == P::Width || property == P::Height;
    // A size of 0 is a size a control can take (it is hidden); below 0 it has none.
    if (!ui::FitsPixels(pixels) || (isSize && pixels < 0))
        return false;
    // Halves round away from zero: 10.5 becomes 11 and -10.5 becomes -11.
    const int px = int(std::lround(pixels));
    switch (property) {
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

// The keys that are flags or whole numbers rather than places and sizes.
std::optional<bool> applyFlag(QWidget *target, const layoutkeys::LayoutRow &row,
                              const QString &text)
{
    switch (row.property) {
    case P::BorderWidth: {
        const std::optional<qint16> width = ParseInteger(text);
        auto *frame = qobject_cast<ui::ShapeFrame *>(target);
        // A border width set on a control that is not a ShapeFrame fails, just as a number outside
        // 0 to 8192 does.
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
        return std::nullopt;
    }
}

// Converts and applies one key; false when the value fails or cannot be taken.
bool apply(ui::Screen &screen, QWidget *target, const layoutkeys::LayoutRow &row,
           const QString &text)
{
    // The condition asks whether applyFlag handled the property, not whether it succeeded. A bad
    // flag holds false and ends here; only an empty result goes on to the number properties.
    if (const std::optional<bool> applied = applyFlag(target, row, text))
        return *applied;
    const std::optional<float> number = ParseNumber(text);
    if (!number)
        return false;
    const double value = *number;
    if (row.property == P::FontSize)
        return applyFont(target, value);
    if (row.property == P::FormWidth || row.property == P::FormHeight)
        return applyFormSize(screen, row.property, value);
    // A row in pixels is used as it stands, and any other is converted from the screen's own
    // units.
    return applyPlace(target, row.property,
                      row.unit == layoutkeys::LayoutUnit::Pixels ? value
                                                                 : screen.unitsToPixels(value));
}

// A design place's value for one row: pixels, or points for a font size.
std::optional<double> designValue(std::span<const layoutkeys::ControlPlace> places,
                                  const layoutkeys::LayoutRow &row)
{
    for (const layoutkeys::ControlPlace &place : places) {
        // qstrcmp accepts null, so rows for the screen itself need no test of their own. The first
        // place with the same control and index decides.
        if (qstrcmp(place.control, row.control) != 0 || place.index != row.index)
            continue;
        switch (row.property) {
        case P::Left:
            return place.left;
        case P::Top:
            return place.top;
        case P::Width:
            return place.width;
        case P::Height:
            return place.height;
        case P::FontSize:
            return place.points;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

LayoutResult RunLayoutPass(ui::Screen &screen, std::span<const layoutkeys::LayoutRow> rows,
                           const std::function<void()> &atEnd)
{
    LayoutResult result;
    QStringList keys;
    // The keys are gathered first because the section is constructed with the whole list.
    for (const layoutkeys::LayoutRow &row : rows)
        keys << QLatin1String(row.key);
    const IniSection layout(SkinIniPath(screen.app()), screen.Tag2(), keys);
    for (const layoutkeys::LayoutRow &row : rows) {
        QWidget *target = row.control ? screen.control(QLatin1String(row.control), row.index)
                                      : static_cast<QWidget *>(&screen);
        const QString text = layout.read(QLatin1String(row.key));
        // A missing control stops the pass just like a bad value. If the third row fails, applied
        // is 2, complete stays false and atEnd is not called.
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
    // Must come first: RunLayoutPass uses Tag2 as the name of the ini section it reads.
    screen.setTag2(screen.app().state.skin.FormResolution);
    return RunLayoutPass(screen, rows, atEnd);
}

LayoutResult ApplyDesign(ui::Screen &screen, std::span<const layoutkeys::LayoutRow> rows,
                         std::span<const layoutkeys::ControlPlace> places, QSize size)
{
    LayoutResult result;
    for (const layoutkeys::LayoutRow &row : rows) {
        QWidget *target = row.control ? screen.control(QLatin1String(row.control), row.index)
                                      : static_cast<QWidget *>(&screen);
        bool applied = false;
        if (row.property == P::FormWidth || row.property == P::FormHeight) {
            // A table given no size has none to give the screen.
            const int pixels = row.property == P::FormWidth ? size.width() : size.height();
            // isEmpty is true when either side is 0 or less, so a size with only a width sets
            // neither. The pixels are turned into twips because applyFormSize expects them.
            applied = !size.isEmpty() &&
                      applyFormSize(screen, row.property, pixels * layoutkeys::kTwipsPerPixel);
        } else if (const std::optional<double> value = designValue(places, row); value && target) {
            applied = row.property == P::FontSize ? applyFont(target, *value)
                                                  : applyPlace(target, row.property, *value);
        }
        if (!applied) {
            result.failedKey = QLatin1String(row.key);
            return result;
        }
        ++result.applied;
    }
    result.complete = true;
    return result;
}

// Applies no rows; it only sets the size class that Tag2 holds for a dialog.
void DialogLayoutPass(ui::Screen &screen)
{
    screen.setTag2(layoutkeys::kDialogSizeClass);
}

} // namespace vortana::skin
