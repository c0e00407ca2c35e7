/*
 * Turns a table of design geometry and a colour scheme into the key and value pairs of a layout
 * file. The constant tables give places in pixels; one function per screen copies or computes them
 * into a Places map, keyed by control name and array index. Places::keys then walks that screen's
 * list of layout rows and formats the value each row asks for, so the rows decide which keys
 * appear and in what order, and the map only supplies the numbers. LayoutFile joins the screens
 * into one section and adds the dialog and colour sections. Placing has to be finished before keys
 * is called, because a row whose control is absent ends the program.
 */
#include "SkinLayout.h"

#include "CodesLayout.h"
#include "ColorsLayout.h"
#include "DataMenuLayout.h"
#include "DesignUnits.h"
#include "DialogLayout.h"
#include "EngineLayout.h"
#include "MainMenuLayout.h"
#include "ReviewLayout.h"
#include "SkinScheme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include <cmath>
#include <span>

namespace vortana::assets {

namespace layoutkeys = vortana::layoutkeys;

namespace {

// 500 x 300 keeps the design sizes of every control; only ragged positions are evened out.
constexpr Resolution kSmall{
    .name = QLatin1StringView("500x300"),
    .screen = {500, 300},
    .pictures = {{95, 23}, {15, 15}, {18, 13}, {18, 12}, {16, 12}, {200, 28}},
    .chrome = {24, {12, 4}, {474, 5}, {452, 6}},
    .main =
        {
            .progress = {42, 253, 407, 29},
            .portFrame = {42, 61, 261, 66},
            .unitFrame = {309, 61, 143, 66},
            .frameBorder = 2,
            .portImage = {63, 76, 32, 32},
            .buttons = {{103, 159, 93, 23},
                        {204, 159, 93, 23},
                        {304, 159, 93, 23},
                        {103, 193, 93, 23},
                        {204, 193, 93, 23},
                        {304, 193, 93, 23}},
            .portMarks =
                {{112, 74, 15, 15}, {201, 74, 15, 15}, {112, 99, 15, 15}, {201, 99, 15, 15}},
            .unitMarks = {{321, 74, 15, 15}, {321, 99, 15, 15}},
            .labelGap = 6,
            .labelFont = 9.75,
            .buttonFont = 8.25,
            .titleFont = 9.75,
        },
    .menu =
        {
            .buttons =
                {{77, 59, 166, 84}, {258, 59, 166, 84}, {77, 158, 166, 84}, {258, 158, 166, 84}},
            .buttonFont = 15.75,
            .titleFont = 9.75,
        },
    .engine =
        {
            .frame = {26, 32, 448, 226},
            .frameBorder = 2,
            .close = {204, 263, 93, 23},
            .gridLeft = 33,
            .columnPitch = 112,
            .gridTop = 50,
            .rowPitch = 44,
            .gaugeWidth = 94,
            .gaugeHeight = 27,
            .captionRise = 13,
            .captionFont = 8.25,
            .readingFont = 15.75,
            .titleFont = 9.75,
            .closeFont = 8.25,
        },
    .colors =
        {
            .palette = {36, 46},
            .square = {4, 52},
            .displayList = {376, 49},
            .buttons =
                {{37, 260, 93, 23}, {208, 260, 93, 23}, {302, 260, 93, 23}, {396, 260, 93, 23}},
            .markX = 258,
            .sampleX = 284,
            .rowTop = 53,
            .rowPitch = 24,
            .markSize = 15,
            .buttonSample = {95, 21},
            .toggleTop = 224,
            .solidX = 258,
            .autoApplyX = 394,
            .labelGap = 5,
            .buttonFont = 8.25,
            .labelFont = 8.25,
            .boxFont = 8.25,
            .listFont = 8.25,
            .displayFont = 9.75,
        },
    .review = layoutkeys::kReviewDesign,
    .reviewBar = layoutkeys::kReviewBarDesign,
    .codes = layoutkeys::kCodesDesign,
    .car = {.button = layoutkeys::kCarButtonDesign, .fonts = layoutkeys::kCarDesignFonts},
};

// 800 x 480 is a seven-inch panel: finger-sized buttons (>= 48 px), bigger gauges and text.
constexpr Resolution kLarge{
    .name = QLatin1StringView("800x480"),
    .screen = {800, 480},
    .pictures = {{190, 56}, {24, 24}, {36, 26}, {36, 24}, {32, 24}, {320, 48}},
    .chrome = {40, {20, 9}, {752, 7}, {708, 8}},
    .main =
        {
            .progress = {40, 384, 720, 52},
            .portFrame = {40, 60, 430, 140},
            .unitFrame = {490, 60, 270, 140},
            .frameBorder = 2,
            .portImage = {62, 102, 56, 56},
            .buttons = {{70, 224, 200, 60},
                        {300, 224, 200, 60},
                        {530, 224, 200, 60},
                        {70, 300, 200, 60},
                        {300, 300, 200, 60},
                        {530, 300, 200, 60}},
            .portMarks =
                {{150, 90, 24, 24}, {310, 90, 24, 24}, {150, 146, 24, 24}, {310, 146, 24, 24}},
            .unitMarks = {{520, 90, 24, 24}, {520, 146, 24, 24}},
            .labelGap = 10,
            .labelFont = 14,
            .buttonFont = 14,
            .titleFont = 14,
        },
    .menu =
        {
            .buttons = {{108, 108, 280, 140},
                        {412, 108, 280, 140},
                        {108, 272, 280, 140},
                        {412, 272, 280, 140}},
            .buttonFont = 24,
            .titleFont = 14,
        },
    .engine =
        {
            .frame = {16, 44, 768, 362},
            .frameBorder = 2,
            .close = {300, 416, 200, 52},
            .gridLeft = 30,
            .columnPitch = 188,
            .gridTop = 68,
            .rowPitch = 70,
            .gaugeWidth = 176,
            .gaugeHeight = 48,
            .captionRise = 19,
            // Readings a driver reads at a glance on a seven-inch display.
            .captionFont = 12,
            .readingFont = 20,
            .titleFont = 14,
            .closeFont = 14,
        },
    .colors =
        {
            .palette = {40, 112},
            .square = {4, 52},
            .displayList = {560, 60},
            .buttons =
                {{40, 404, 170, 56}, {230, 404, 170, 56}, {420, 404, 170, 56}, {610, 404, 170, 56}},
            .markX = 280,
            .sampleX = 316,
            .rowTop = 60,
            .rowPitch = 40,
            .markSize = 24,
            .buttonSample = {200, 34},
            .toggleTop = 344,
            .solidX = 280,
            .autoApplyX = 520,
            .labelGap = 8,
            .buttonFont = 13,
            .labelFont = 12,
            .boxFont = 9,
            .listFont = 8.25,
            .displayFont = 11,
        },
    .review = {{
        {"lstDrives", -1, 16, 44, 768, 362, 14},
        {"imgButtons", 0, 16, 416, 180, 52},
        {"imgButtons", 1, 212, 416, 180, 52},
        {"imgButtons", 2, 408, 416, 180, 52},
        {"imgButtons", 3, 604, 416, 180, 52},
        {"lblButtons", 0, 0, 0, 0, 0, 14},
        {"lblCaption", -1, 0, 0, 0, 0, 14},
    }},
    .reviewBar = {{
        {"imgButtons", 5, 16, 416, 130, 52},
        {"imgButtons", 6, 156, 416, 100, 52},
        {"picSeek", -1, 516, 420, 268, 44},
        {"lblButtons", 5, 0, 0, 0, 0, 14},
    }},
    .codes = {{
        {"lstCodes", -1, 16, 44, 768, 326, 14},
        {"lblIdentity", -1, 16, 380, 0, 0, 12},
        {"imgButtons", 0, 16, 416, 180, 52},
        {"imgButtons", 1, 310, 416, 180, 52},
        {"imgButtons", 2, 604, 416, 180, 52},
        {"lblButtons", 0, 0, 0, 0, 0, 14},
        {"lblCaption", -1, 0, 0, 0, 0, 14},
    }},
    // The gear read from the corner of the eye, the rest at least 18 points.
    .car = {.button = {{
                {"imgButtons", 7, 510, 416, 200, 52},
                {"lblButtons", 7, 0, 0, 0, 0, 14},
            }},
            .fonts = {12, 20, 120, 32}},
};

// The screens draw their texts in this family at 96 dots per inch.
QSizeF textSize(const QString &text, double points)
{
    // The pixel size is an integer, so the point size is rounded to whole pixels before measuring:
    // at 96 dots per inch 9.75 points come to 13 pixels and 8.25 to 11. The height returned
    // belongs to the font and does not depend on the text.
    QFont font(layoutkeys::kDesignFont);
    font.setPixelSize(qRound(points * layoutkeys::kPixelsPerPoint));
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

QString number(double value)
{
    // Eight significant digits without trailing zeros: 8.25 stays 8.25 and 14.0 becomes 14.
    // QString::number ignores the user's locale, so the decimal separator is a point on every
    // machine. Exponent notation would start at 100000000, far above the 12000 twips of an 800
    // pixel screen.
    return QString::number(value, 'g', 8);
}

QString twips(double pixels)
{
    // Rounds to whole twips, halves away from zero. A half pixel from centring therefore survives
    // almost exactly: 119.5 pixels are 1792.5 twips and are written as 1793.
    return number(std::round(pixels * layoutkeys::kTwipsPerPixel));
}

// Where one control of a screen stands, in design pixels, and its text size in points.
struct Place
{
    // Fractions are kept until the value is written, since centring often gives half pixels. A
    // member left at zero is written as 0 if a layout row asks for it; nothing reports it as
    // unset.
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    double font = 0;
    int border = 0;
};

// Leaves font and border at zero, so a caller that needs either sets it afterwards.
Place placeOf(const Box &b)
{
    return {double(b.x), double(b.y), double(b.w), double(b.h)};
}

// A caption label sizes itself to its text, so centring it over its picture is done here.
Place centredCaption(const Box &image, const QString &text, double pt)
{
    // The left and top are computed from the measured text: a 60 x 14 text on the box {103, 159,
    // 93, 23} starts at 119.5, 163.5. Text wider than its picture gets a left edge outside it, as
    // nothing is clipped or shrunk. Width and height stay 0 because the label finds its own size.
    const QSizeF size = textSize(text, pt);
    return {image.x + (image.w - size.width()) / 2.0, image.y + (image.h - size.height()) / 2.0, 0,
            0, pt};
}

// A label to the right of a mark, centred on the mark's height.
Place besideMark(const Box &mark, int gap, double pt)
{
    // Only the height is used, and that is the same for any string in this font, so one letter
    // will do. For the mark {112, 74, 15, 15} and a gap of 6 the label starts at x = 133; a font
    // taller than the mark puts the label's top above the mark's.
    const QSizeF size = textSize(QStringLiteral("X"), pt);
    return {double(mark.x + mark.w + gap), mark.y + (mark.h - size.height()) / 2.0, 0, 0, pt};
}

// The controls of one screen by name and array index (-1 for a single control). The key
// names come from the screen's own layout list, so a key it reads cannot be left out here.
class Places
{
public:
    // Creates an all-zero place on first use and returns the existing one after that, so callers
    // can assign a whole place or set a single member. The reference points into the hash and must
    // not be kept across a call that may add another control.
    Place &operator()(const QByteArray &control, int index = -1)
    {
        return m_places[{control, index}];
    }

    // Picture and label share one index, and the text serves only to measure the caption; it is
    // not written to the layout file. If the caption shown on the screen differs from the text
    // given here, it will stand off centre.
    void button(const QByteArray &image, const QByteArray &label, int index, const Box &b,
                const QString &text, double pt)
    {
        (*this)(image, index) = placeOf(b);
        (*this)(label, index) = centredCaption(b, text, pt);
    }

    // A table of what a screen's keys say, taken as it stands.
    void take(std::span<const layoutkeys::ControlPlace> places)
    {
        // Replaces whole places, including a border set earlier, which goes back to 0.
        for (const layoutkeys::ControlPlace &c : places)
            (*this)(c.control, c.index) = {c.left, c.top, c.width, c.height, c.points};
    }

    QList<IniEntry> keys(std::span<const layoutkeys::LayoutRow> rows, QSize screen) const
    {
        // The result follows the order of the rows, whatever order the controls were placed in. A
        // placed control that no row names is simply not written, so a misspelt name shows up only
        // through the row that then finds nothing.
        QList<IniEntry> entries;
        for (const layoutkeys::LayoutRow &row : rows)
            entries.append({QString::fromLatin1(row.key), value(row, screen)});
        return entries;
    }

private:
    QString value(const layoutkeys::LayoutRow &row, QSize screen) const
    {
        using P = layoutkeys::LayoutProperty;
        // The form's own size comes from the screen and not from a placed control, so both form
        // rows have to be answered before the lookup, which would otherwise stop the program.
        if (row.property == P::FormWidth)
            return twips(screen.width());
        if (row.property == P::FormHeight)
            return twips(screen.height());
        // Looks up without inserting, so a missing control is told apart from one placed at zero.
        // Only the control's presence is checked: one that was placed without, say, a font passes
        // and gets 0.
        const auto it = m_places.constFind({QByteArray(row.control), row.index});
        if (it == m_places.cend())
            qFatal("layout key %s names a control the generator does not place", row.key);
        const Place &p = *it;
        // The row chooses the unit. An offset of 4 pixels is written as 4 in a row that counts in
        // pixels and as 60 in the others, at 15 twips per pixel.
        const auto length = [&row](double pixels) {
            return row.unit == layoutkeys::LayoutUnit::Pixels ? QString::number(qRound(pixels))
                                                              : twips(pixels);
        };
        switch (row.property) {
        case P::Left:
            return length(p.x);
        case P::Top:
            return length(p.y);
        case P::Width:
            return length(p.w);
        case P::Height:
            return length(p.h);
        case P::FontSize:
            return number(p.font);
        case P::BorderWidth:
            return QString::number(p.border);
        case P::Visible:
            return QStringLiteral("True");
        case P::Segments:
            // Solid bars: the gauge track is white, and blocks on white read as noise.
            return QStringLiteral("False");
        // Already answered above the lookup; they are named here so that the switch has a case for
        // them and needs no default, which lets a compiler warn about a property added later. A
        // property without a case would be written as an empty value.
        case P::FormWidth:
        case P::FormHeight:
            break;
        }
        return {};
    }

    // The index is part of the key, so the elements of a control array, such as imgButtons 0 to 5,
    // are separate entries beside single controls stored under -1.
    QHash<QPair<QByteArray, int>, Place> m_places;
};

Place frame(const Box &b, int border)
{
    Place p = placeOf(b);
    p.border = border;
    return p;
}

QList<IniEntry> mainMenuKeys(const Resolution &r)
{
    const MainMenuGeometry &g = r.main;
    Places p;
    p("ProgressGauge") = placeOf(g.progress);
    p("Shape1") = frame(g.portFrame, g.frameBorder);
    p("Shape2") = frame(g.unitFrame, g.frameBorder);
    p("Image2") = placeOf(g.portImage);
    // The order must match MainMenuGeometry::buttons and the array indexes of the controls,
    // because entry i is measured for button i.
    static const char *const buttonTexts[6] = {"CONNECT", "ADVANCE", "SKINS",
                                               "EXIT",    "MEDIA",   "ABOUT"};
    for (int i = 0; i < 6; ++i)
        p.button("imgButtons", "lblButtons", i, g.buttons[i], QString::fromLatin1(buttonTexts[i]),
                 g.buttonFont);
    // The marks are one control array counted from 0, while their labels are single controls
    // numbered from 1: imgSelected 2 goes with lblPort3.
    for (int i = 0; i < 4; ++i) {
        p("imgSelected", i) = placeOf(g.portMarks[i]);
        p("lblPort" + QByteArray::number(i + 1)) =
            besideMark(g.portMarks[i], g.labelGap, g.labelFont);
    }
    p("imgUnits", 0) = placeOf(g.unitMarks[0]);
    p("lblMetric") = besideMark(g.unitMarks[0], g.labelGap, g.labelFont);
    p("imgUnits", 1) = placeOf(g.unitMarks[1]);
    p("lblEnglish") = besideMark(g.unitMarks[1], g.labelGap, g.labelFont);
    // Sets the text size alone; the rest of this place stays zero.
    p("lblCaption").font = g.titleFont;
    return p.keys(layoutkeys::kMainMenuLayout, r.screen);
}

QList<IniEntry> dataMenuKeys(const Resolution &r)
{
    const DataMenuGeometry &g = r.menu;
    Places p;
    // Same order as DataMenuGeometry::buttons; a text moved here without its button would be
    // centred by the wrong width.
    static const char *const texts[4] = {"DATA 1", "DATA 2", "DTC", "MAIN MENU"};
    for (int i = 0; i < 4; ++i)
        p.button("imgButtons", "lblButtons", i, g.buttons[i], QString::fromLatin1(texts[i]),
                 g.buttonFont);
    p("lblCaption").font = g.titleFont;
    return p.keys(layoutkeys::kDataMenuLayout, r.screen);
}

QList<IniEntry> engineKeys(const Resolution &r)
{
    const EngineGeometry &g = r.engine;
    Places p;
    p.button("imgButtons", "lblButtons", 4, g.close, QStringLiteral("CLOSE"), g.closeFont);
    p("Shape1") = frame(g.frame, g.frameBorder);
    // Gauge n (1-based) stands in column (n - 1) / 5, row (n - 1) % 5; its caption is n - 1.
    for (int n = 1; n <= 20; ++n) {
        // Integer division fills a column from top to bottom before starting the next. At 500x300
        // gauge 7 gets column 1, row 1 and stands at 145, 94, with its caption Label1 6 at a top
        // of 81. Gauge 20 ends at 463, 253, just inside the frame's 474, 258, so a larger pitch or
        // gauge size has to be checked against the frame.
        const int column = (n - 1) / 5;
        const int row = (n - 1) % 5;
        const Box gauge{g.gridLeft + column * g.columnPitch, g.gridTop + row * g.rowPitch,
                        g.gaugeWidth, g.gaugeHeight};
        p("ProgressBar" + QByteArray::number(n)) = placeOf(gauge);
        // Has to follow the assignment above, which replaces the whole place and would reset the
        // font to 0.
        p("ProgressBar" + QByteArray::number(n)).font = g.readingFont;
        // The caption starts at the gauge's left edge. It needs room below the gauge of the row
        // above: at 500x300 a pitch of 44 less a rise of 13 leaves 31 pixels for a gauge 27 high.
        p("Label1", n - 1) = {double(gauge.x), double(gauge.y - g.captionRise), 0, 0,
                              g.captionFont};
    }
    p("lblCaption").font = g.titleFont;
    // Two row lists are answered from the same places, so the gauges' text sizes set above are
    // available to both, and the second list's keys follow the first's.
    return p.keys(layoutkeys::kEngineLayout, r.screen) +
           p.keys(layoutkeys::kEngineReadingLayout, r.screen);
}

// A screen whose places are a table of what its keys say: the keys are that table.
QList<IniEntry> designKeys(std::span<const layoutkeys::LayoutRow> rows,
                           std::span<const layoutkeys::ControlPlace> places, QSize screen)
{
    // Nothing is measured or centred here; a label's zeros in the table are taken as they are and
    // written for any row that asks for them.
    Places p;
    p.take(places);
    return p.keys(rows, screen);
}

QList<IniEntry> reviewKeys(const Resolution &r)
{
    return designKeys(layoutkeys::kReviewLayout, r.review, r.screen);
}

QList<IniEntry> codesKeys(const Resolution &r)
{
    return designKeys(layoutkeys::kCodesLayout, r.codes, r.screen);
}

QList<IniEntry> reviewBarKeys(const Resolution &r)
{
    return designKeys(layoutkeys::kReviewBarLayout, r.reviewBar, r.screen);
}

QList<IniEntry> carPageKeys(const Resolution &r)
{
    // Hides the frame() helper inside this function. The parts give their places as fractions of
    // this box, so they scale with it: a left of 0.5 in the 500x300 frame is 26 + 0.5 * 448 = 250.
    const Box &frame = r.engine.frame;
    Places p;
    p.take(r.car.button);
    for (const layoutkeys::CarPagePart &part : layoutkeys::kCarPageParts) {
        p(part.control, part.index) = {frame.x + part.left * frame.w, frame.y + part.top * frame.h,
                                       part.width * frame.w, part.height * frame.h,
                                       r.car.fonts.of(part.text)};
    }
    return p.keys(layoutkeys::kCarPageLayout, r.screen);
}

QList<IniEntry> colorsScreenKeys(const Resolution &r)
{
    const ColorsGeometry &g = r.colors;
    Places p;
    // No width or height is supplied for the list, only its corner and text size.
    p("cmbAvailDisplay") = {double(g.displayList.x), double(g.displayList.y), 0, 0, g.displayFont};
    // These buttons are single controls with names of their own, hence the index -1; the g.buttons
    // entries must stay in the order MORE COLOR..., OK, CANCEL, APPLY.
    p.button("imgWindowsColors", "lblWindowsColors", -1, g.buttons[0],
             QStringLiteral("MORE COLOR..."), g.buttonFont);
    p.button("imgSave", "lblSave", -1, g.buttons[1], QStringLiteral("OK"), g.buttonFont);
    p.button("imgExit", "lblExit", -1, g.buttons[2], QStringLiteral("CANCEL"), g.buttonFont);
    p.button("imgApply", "lblApply", -1, g.buttons[3], QStringLiteral("APPLY"), g.buttonFont);
    // The square lies inside the palette and is placed in the palette's own pixels.
    p("picColorsSquare") = {double(g.square.x), double(g.square.y)};
    p("picColorPalette") = {double(g.palette.x), double(g.palette.y)};

    // Rows from top to bottom: label, title, button text, text box back, text box fore,
    // list box back, scheme list; their marks are imgSelected 0, 6, 1, 2, 3, 4, 5.
    // Text boxes and lists keep their design height of 22 px.
    const auto markAt = [&](int row) {
        // The one source of row positions on this screen: the samples below take their tops from
        // it, so a change of rowTop or rowPitch moves marks and samples together. At 500x300 row 2
        // starts at 53 + 2 * 24 = 101.
        return Box{g.markX, g.rowTop + row * g.rowPitch, g.markSize, g.markSize};
    };
    // Indexed by row and giving the mark's array index. The title row comes second on the screen
    // but has the last index, 6, so the row number cannot be used as the index directly.
    static const int markIndex[7] = {0, 6, 1, 2, 3, 4, 5};
    for (int row = 0; row < 7; ++row)
        p("imgSelected", markIndex[row]) = placeOf(markAt(row));
    // Centres on the mark's height as besideMark does, but the left edge is the shared sample
    // column instead of a gap after the mark.
    const auto labelTop = [&](int row, double pt) {
        return markAt(row).y + (g.markSize - textSize(QStringLiteral("X"), pt).height()) / 2.0;
    };
    p("lblLabelColor") = {double(g.sampleX), labelTop(0, g.labelFont), 0, 0, g.labelFont};
    p("lblTitleColor") = {double(g.sampleX), labelTop(1, g.labelFont), 0, 0, g.labelFont};

    // The sample may be taller than its mark and then reaches past it equally above and below: at
    // 500x300 the offset is (15 - 21) / 2 = -3, giving a top of 98. This is integer division, so
    // an odd difference loses its half pixel.
    const Box sample{g.sampleX, markAt(2).y + (g.markSize - g.buttonSample.height()) / 2,
                     g.buttonSample.width(), g.buttonSample.height()};
    p("Image1") = placeOf(sample);
    const QSizeF sampleText = textSize(QStringLiteral("TEXT COLOR"), g.buttonFont);
    p("lblButtonLabelColor") = {sample.x + (sample.w - sampleText.width()) / 2,
                                sample.y + (sample.h - sampleText.height()) / 2, 0, 0,
                                g.buttonFont};

    // Dividing by 2.0 keeps the half pixel: at 500x300 the offset is -3.5 and row 3 starts at
    // 121.5, while at 800x480 it is +1 and the row starts at 181. The last box, row 6, has to end
    // above toggleTop; at 500x300 it ends at 215.5 and the toggles start at 224.
    const auto boxAt = [&](int row, double pt) {
        return Place{double(g.sampleX), markAt(row).y + (g.markSize - 22) / 2.0, 0, 0, pt};
    };
    p("txtTextBoxBackGroundColor") = boxAt(3, g.boxFont);
    p("txtTextBoxForeGroundColor") = boxAt(4, g.boxFont);
    p("lstListBoxBackGroundColor") = boxAt(5, g.listFont);
    p("cboSkinSchemes") = boxAt(6, g.boxFont);

    const Box solid{g.solidX, g.toggleTop, g.markSize, g.markSize};
    p("imgShowHideSolidColors") = placeOf(solid);
    p("lblHideSolidColors") = besideMark(solid, g.labelGap, g.labelFont);
    const Box autoApply{g.autoApplyX, g.toggleTop, g.markSize, g.markSize};
    p("imgAutoApply") = placeOf(autoApply);
    p("lblAutoApply") = besideMark(autoApply, g.labelGap, g.labelFont);
    return p.keys(layoutkeys::kColorsLayout, r.screen);
}

// Shared by the four main screens. The restore box has no place: no screen carries one.
QList<IniEntry> chromeKeys(const ChromeGeometry *chrome)
{
    // Stands in for each box that has no position, so its keys are still written, with the value
    // 0. A null chrome does this for all four boxes.
    const Spot none;
    const std::pair<const char *, Spot> spots[] = {
        {"Caption", chrome ? chrome->caption : none},
        {"Close", chrome ? chrome->close : none},
        {"Restore", none},
        {"Minimize", chrome ? chrome->minimise : none},
    };
    QList<IniEntry> entries;
    for (const auto &[name, spot] : spots) {
        // The key is the box name plus the side: the 500x300 caption at {12, 4} gives CaptionLeft
        // 180 and CaptionTop 60.
        entries.append({QLatin1String(name) + QLatin1String("Left"), twips(spot.x)});
        entries.append({QLatin1String(name) + QLatin1String("Top"), twips(spot.y)});
    }
    return entries;
}

QList<IniEntry> colorKeys(const SkinScheme &s)
{
    // Colours are written as one decimal number each. ButtonDownForeColor below is the exception:
    // it holds a palette index, so it must not go through this function.
    const auto packed = [](const QColor &c) { return QString::number(PackedColor(c)); };
    return {
        {QStringLiteral("LabelForeColor"), packed(s.labelFore)},
        {QStringLiteral("TitleColor"), packed(s.title)},
        {QStringLiteral("ButtonForeColor"), packed(s.buttonFore)},
        {QStringLiteral("TextBoxBackColor"), packed(s.textBoxBack)},
        {QStringLiteral("TextBoxForeColor"), packed(s.textBoxFore)},
        {QStringLiteral("ListBoxBackColor"), packed(s.listBoxBack)},
        {QStringLiteral("ButtonDownForeColor"), QString::number(s.buttonDownPaletteIndex)},
    };
}

} // namespace

const QList<Resolution> &DefaultResolutions()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The smaller resolution comes first.
    static const QList<Resolution> resolutions{kSmall, kLarge};
    return resolutions;
}

QList<IniSection> LayoutFile(const Resolution &resolution, const SkinScheme &scheme)
{
    // All screens share one flat section, so a key has to mean the same control on each screen
    // that lists it; repeated keys are neither merged nor reported here.
    QList<IniEntry> screens;
    screens << mainMenuKeys(resolution) << dataMenuKeys(resolution) << engineKeys(resolution)
            << reviewBarKeys(resolution) << carPageKeys(resolution) << reviewKeys(resolution)
            << codesKeys(resolution) << colorsScreenKeys(resolution)
            << chromeKeys(&resolution.chrome);
    // The resolution affects only the first section and the scheme only the last. The dialog
    // section is the same for every call: its chrome positions are all 0.
    return {
        {resolution.name, screens},
        {layoutkeys::kDialogSizeClass, chromeKeys(nullptr)},
        {QStringLiteral("Colors"), colorKeys(scheme)},
    };
}

} // namespace vortana::assets
