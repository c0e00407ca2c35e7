/*
 * Holds the tables that tie each colour row to its controls, sample and save key, and each colour
 * target to the controls a new colour reaches. The lookups search them in order and return a
 * pointer into the table, or null when nothing matches.
 */
#include "ColorRows.h"

namespace vortana::screens {

namespace {
constexpr ColorPart F = ColorPart::Fore;
constexpr ColorPart B = ColorPart::Back;
// The null control marks a row with no sample to colour.
constexpr ControlPart kNone{nullptr, F};
} // namespace

// Position is not the index: TitleColor stands second but has index 6, so kColorRows[6] is the
// scheme row. Use RowByIndex for a radio mark. A second selector left out has a null control.
const std::array<ColorRow, kRowCount> kColorRows = {{
    {kLabelColorRow,
     "Label",
     {{{"lblLabelColor", SelectOn::Click}}},
     {"lblLabelColor", F},
     "LabelForeColor"},
    {6, "TitleColor", {{{"lblTitleColor", SelectOn::Click}}}, {"lblTitleColor", F}, "TitleColor"},
    {1,
     "ButtonLabel",
     {{{"lblButtonLabelColor", SelectOn::Click}, {"Image1", SelectOn::Click}}},
     {"lblButtonLabelColor", F},
     "ButtonForeColor"},
    {2,
     "TextboxBackgroundColor",
     {{{"txtTextBoxBackGroundColor", SelectOn::LeftRelease}}},
     {"txtTextBoxBackGroundColor", B},
     "TextBoxBackColor"},
    {3,
     "TextboxForegroundColor",
     {{{"txtTextBoxForeGroundColor", SelectOn::LeftRelease}}},
     {"txtTextBoxForeGroundColor", F},
     "TextBoxForeColor"},
    {4,
     "ListboxBackgroundColor",
     {{{"lstListBoxBackGroundColor", SelectOn::Focus}}},
     {"lstListBoxBackGroundColor", B},
     "ListBoxBackColor"},
    {kSkinSchemesRow, kSkinSchemesTarget, {{{"cboSkinSchemes", SelectOn::Focus}}}, kNone, nullptr},
}};

// Each count must equal the number of slots filled before it, since the rest hold null names:
// TextboxForegroundColor has 3 for a picture pick and 2 for the chooser.
const std::array<TargetSpread, 6> kTargetSpreads = {{
    {"Label", {{{"lblLabelColor", F}}}, 1, {{{"lblLabelColor", F}}}, 1},
    {"ButtonLabel", {{{"lblButtonLabelColor", F}}}, 1, {{{"lblButtonLabelColor", F}}}, 1},
    {"TextboxBackgroundColor",
     {{{"txtTextBoxBackGroundColor", B}, {"txtTextBoxForeGroundColor", B}}},
     2,
     {{{"txtTextBoxBackGroundColor", B}, {"txtTextBoxForeGroundColor", B}}},
     2},
    // A picked text colour also reaches the list sample; the chooser's does not.
    {"TextboxForegroundColor",
     {{{"txtTextBoxForeGroundColor", F},
       {"txtTextBoxBackGroundColor", F},
       {"lstListBoxBackGroundColor", F}}},
     3,
     {{{"txtTextBoxForeGroundColor", F}, {"txtTextBoxBackGroundColor", F}}},
     2},
    {"ListboxBackgroundColor",
     {{{"lstListBoxBackGroundColor", B}, {"cboSkinSchemes", B}}},
     2,
     {{{"lstListBoxBackGroundColor", B}, {"cboSkinSchemes", B}}},
     2},
    // A picked title colour previews on the screen's own title at once.
    {"TitleColor", {{{"lblTitleColor", F}, {"lblCaption", F}}}, 2, {{{"lblTitleColor", F}}}, 1},
}};

const ColorRow *RowByIndex(int index)
{
    for (const ColorRow &row : kColorRows)
        if (row.index == index)
            return &row;
    return nullptr;
}

const ColorRow *RowByTarget(const QString &target)
{
    // Target names are compared with case.
    for (const ColorRow &row : kColorRows)
        if (target == QLatin1String(row.target))
            return &row;
    return nullptr;
}

const TargetSpread *SpreadOf(const QString &target)
{
    // SkinSchemes has no spread, so its result is null and callers must test for it.
    for (const TargetSpread &spread : kTargetSpreads)
        if (target == QLatin1String(spread.target))
            return &spread;
    return nullptr;
}

} // namespace vortana::screens
