/*
 * Builds the text of a skin scheme's ini file for the colour settings tests: a section named after
 * the resolution with a value for each row of kColorsLayout, then a fixed [Colors] section.
 * ColorsHome::writeScheme saves it beside the scheme's pictures.
 */
#include "ColorsFixture.h"

#include "ColorsDesign.h"
#include "ColorsLayout.h"

namespace vortana::test {

QByteArray ColorsHome::layoutText(const QString &resolution,
                                  const QMap<QString, QString> &overrides)
{
    using P = layoutkeys::LayoutProperty;
    // 800x480 is 500x300 times 1.6 both ways; a resolution not starting with 800 keeps the design
    // size.
    const double scale = resolution.startsWith(QLatin1String("800")) ? 1.6 : 1.0;
    QByteArray text = "[" + resolution.toLatin1() + "]\r\n";
    // These positions are neither scaled nor open to overrides.
    text += "CaptionLeft=750\r\nCaptionTop=330\r\nCloseLeft=7200\r\nCloseTop=60\r\n"
            "MinimizeLeft=6930\r\nMinimizeTop=60\r\n";
    for (const layoutkeys::LayoutRow &row : layoutkeys::kColorsLayout) {
        const QString key = QLatin1String(row.key);
        double value = 0;
        // The form size and font are settled before the unit is looked at, so a row in pixels gets
        // 10 only if it is none of these.
        if (row.property == P::FormWidth)
            value = screens::kDesignWidth * scale;
        else if (row.property == P::FormHeight)
            value = screens::kDesignHeight * scale;
        else if (row.property == P::FontSize)
            value = 8.25;
        else if (row.unit == layoutkeys::LayoutUnit::Pixels)
            value = 10;
        else
            for (const screens::DesignPlace &place : screens::kColorsDesignPlaces)
                if (QLatin1String(place.control) == QLatin1String(row.control) &&
                    place.index == row.index)
                    value = scale * (row.property == P::Left    ? place.left
                                     : row.property == P::Top   ? place.top
                                     : row.property == P::Width ? place.width
                                                                : place.height);
        QString written = QString::number(value);
        if (overrides.contains(key)) {
            written = overrides.value(key);
            // A null QString drops the key, while an empty but non-null one still writes "key=".
            // Override keys that are not in kColorsLayout have no effect.
            if (written.isNull())
                continue;
        }
        text += key.toLatin1() + "=" + written.toLatin1() + "\r\n";
    }
    text += "[Colors]\r\nLabelForeColor=16777215\r\nTitleColor=65535\r\nButtonForeColor=255\r\n"
            "TextBoxBackColor=0\r\nTextBoxForeColor=65280\r\nListBoxBackColor=8421504\r\n"
            "ButtonDownForeColor=12\r\n";
    return text;
}

} // namespace vortana::test
