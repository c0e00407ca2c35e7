#include "SkinLayout.h"

#include "SkinScheme.h"

#include <QFont>
#include <QFontMetricsF>

#include <cmath>

namespace Assets {

namespace {

constexpr int kTwipsPerPixel = 15;

// 500 x 300 keeps the design sizes of every control; only ragged positions are evened out.
Resolution small()
{
    Resolution r;
    r.name = QStringLiteral("500x300");
    r.screen = {500, 300};
    r.pictures = {{95, 23}, {15, 15}, {18, 13}, {18, 12}, {16, 12}, {200, 28}};
    r.chrome = {24, {12, 4}, {474, 5}, {452, 6}};
    r.main = {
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
        .portMarks = {{112, 74, 15, 15}, {201, 74, 15, 15}, {112, 99, 15, 15}, {201, 99, 15, 15}},
        .unitMarks = {{321, 74, 15, 15}, {321, 99, 15, 15}},
        .labelGap = 6,
        .labelFont = 9.75,
        .buttonFont = 8.25,
        .titleFont = 9.75,
    };
    r.menu = {
        .buttons = {{77, 59, 166, 84}, {258, 59, 166, 84}, {77, 158, 166, 84}, {258, 158, 166, 84}},
        .buttonFont = 15.75,
        .titleFont = 9.75,
    };
    r.engine = {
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
        .titleFont = 9.75,
        .closeFont = 8.25,
    };
    r.colors = {
        .palette = {36, 46},
        .square = {4, 52},
        .displayList = {376, 49},
        .buttons = {{37, 260, 93, 23}, {208, 260, 93, 23}, {302, 260, 93, 23}, {396, 260, 93, 23}},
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
    };
    return r;
}

// 800 x 480 is a seven-inch panel: finger-sized buttons (>= 48 px), bigger gauges and text.
Resolution large()
{
    Resolution r;
    r.name = QStringLiteral("800x480");
    r.screen = {800, 480};
    r.pictures = {{190, 56}, {24, 24}, {36, 26}, {36, 24}, {32, 24}, {320, 48}};
    r.chrome = {40, {20, 9}, {752, 7}, {708, 8}};
    r.main = {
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
        .portMarks = {{150, 90, 24, 24}, {310, 90, 24, 24}, {150, 146, 24, 24}, {310, 146, 24, 24}},
        .unitMarks = {{520, 90, 24, 24}, {520, 146, 24, 24}},
        .labelGap = 10,
        .labelFont = 14,
        .buttonFont = 14,
        .titleFont = 14,
    };
    r.menu = {
        .buttons = {{108, 108, 280, 140},
                    {412, 108, 280, 140},
                    {108, 272, 280, 140},
                    {412, 272, 280, 140}},
        .buttonFont = 24,
        .titleFont = 14,
    };
    r.engine = {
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
        .captionFont = 11,
        .titleFont = 14,
        .closeFont = 14,
    };
    r.colors = {
        .palette = {40, 112},
        .square = {4, 52},
        .displayList = {560, 60},
        .buttons = {{40, 404, 170, 56},
                    {230, 404, 170, 56},
                    {420, 404, 170, 56},
                    {610, 404, 170, 56}},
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
    };
    return r;
}

// The screens draw their texts in this family at 96 dots per inch.
QSizeF textSize(const QString &text, double points)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

QString number(double value)
{
    return QString::number(value, 'g', 8);
}

// Collects keys in the order the screens read them.
class KeyWriter
{
public:
    explicit KeyWriter(QString prefix) : m_prefix(std::move(prefix)) {}

    void twips(const QString &key, double pixels)
    {
        add(key, number(std::round(pixels * kTwipsPerPixel)));
    }
    void points(const QString &key, double pt) { add(key, number(pt)); }
    void integer(const QString &key, int value) { add(key, QString::number(value)); }
    void flag(const QString &key, bool on)
    {
        add(key, on ? QStringLiteral("True") : QStringLiteral("False"));
    }

    // "<name>Left", "<name>Top", "<name>Height", "<name>Width".
    void box(const QString &name, const Box &b)
    {
        twips(name + QLatin1String("Left"), b.x);
        twips(name + QLatin1String("Top"), b.y);
        twips(name + QLatin1String("Height"), b.h);
        twips(name + QLatin1String("Width"), b.w);
    }

    void position(const QString &name, double x, double y)
    {
        twips(name + QLatin1String("Left"), x);
        twips(name + QLatin1String("Top"), y);
    }

    // A caption label sizes itself to its text, so centring it over its picture is done here.
    void centredCaption(const QString &name, const Box &image, const QString &text, double pt)
    {
        const QSizeF size = textSize(text, pt);
        position(name, image.x + (image.w - size.width()) / 2.0,
                 image.y + (image.h - size.height()) / 2.0);
    }

    // A label to the right of a mark, centred on the mark's height.
    void besideMark(const QString &name, const Box &mark, int gap, double pt)
    {
        const QSizeF size = textSize(QStringLiteral("X"), pt);
        position(name, mark.x + mark.w + gap, mark.y + (mark.h - size.height()) / 2.0);
    }

    QList<IniEntry> take() { return std::move(m_entries); }

private:
    void add(const QString &key, const QString &value)
    {
        m_entries.append({m_prefix + key, value});
    }

    QString m_prefix;
    QList<IniEntry> m_entries;
};

void frame(KeyWriter &w, const QString &name, const Box &b, int border)
{
    w.integer(name + QLatin1String("Border"), border);
    w.twips(name + QLatin1String("Left"), b.x);
    w.twips(name + QLatin1String("Top"), b.y);
    w.twips(name + QLatin1String("Height"), b.h);
    w.twips(name + QLatin1String("Width"), b.w);
    w.flag(name + QLatin1String("Visible"), true);
}

QList<IniEntry> mainMenuKeys(const Resolution &r)
{
    const MainMenuGeometry &g = r.main;
    KeyWriter w(QString{});
    w.twips(QStringLiteral("MainFormWidth"), r.screen.width());
    w.twips(QStringLiteral("MainFormHeight"), r.screen.height());
    w.twips(QStringLiteral("ProgressBarTop"), g.progress.y);
    w.twips(QStringLiteral("ProgressBarLeft"), g.progress.x);
    w.twips(QStringLiteral("ProgressBarHeight"), g.progress.h);
    w.twips(QStringLiteral("ProgressBarWidth"), g.progress.w);
    w.flag(QStringLiteral("ProgressBarSegment"), false);
    frame(w, QStringLiteral("Shape1"), g.portFrame, g.frameBorder);
    frame(w, QStringLiteral("Shape2"), g.unitFrame, g.frameBorder);
    w.box(QStringLiteral("PortImage"), g.portImage);

    static const char *const buttonKeys[6] = {"Connect", "Advance", "Skin",
                                              "Exit",    "Media",   "About"};
    static const char *const buttonTexts[6] = {"CONNECT", "ADVANCE", "SKINS",
                                               "EXIT",    "MEDIA",   "ABOUT"};
    for (int i = 0; i < 6; ++i) {
        const QString key = QString::fromLatin1(buttonKeys[i]);
        w.box(key + QLatin1String("Image"), g.buttons[i]);
        w.centredCaption(key + QLatin1String("Text"), g.buttons[i],
                         QString::fromLatin1(buttonTexts[i]), g.buttonFont);
    }

    const auto choice = [&](const QString &key, const Box &mark) {
        w.besideMark(key + QLatin1String("Label"), mark, g.labelGap, g.labelFont);
        w.box(key + QLatin1String("Image"), mark);
    };
    for (int i = 0; i < 4; ++i)
        choice(QStringLiteral("Com%1").arg(i + 1), g.portMarks[i]);
    choice(QStringLiteral("Metric"), g.unitMarks[0]);
    choice(QStringLiteral("English"), g.unitMarks[1]);

    w.points(QStringLiteral("MetricLabelFontSize"), g.labelFont);
    w.points(QStringLiteral("EnglishLabelFontSize"), g.labelFont);
    for (int i = 1; i <= 4; ++i)
        w.points(QStringLiteral("Port%1LabelFontSize").arg(i), g.labelFont);
    w.points(QStringLiteral("TitleLabelFontSize"), g.titleFont);
    for (const char *key : {"ConnectLabelFontSize", "AdvanceLabelFontSize", "SkinsLabelFontSize",
                            "ExitLabelFontSize", "MediaLabelFontSize", "AboutLabelFontSize"})
        w.points(QString::fromLatin1(key), g.buttonFont);
    return w.take();
}

QList<IniEntry> dataMenuKeys(const Resolution &r)
{
    const DataMenuGeometry &g = r.menu;
    KeyWriter w(QStringLiteral("MENU"));
    w.twips(QStringLiteral("FormWidth"), r.screen.width());
    w.twips(QStringLiteral("FormHeight"), r.screen.height());
    static const char *const keys[4] = {"Data1", "Data2", "Dtc", "Main"};
    static const char *const texts[4] = {"DATA 1", "DATA 2", "DTC", "MAIN MENU"};
    for (int i = 0; i < 4; ++i) {
        const QString key = QString::fromLatin1(keys[i]);
        w.box(key + QLatin1String("Image"), g.buttons[i]);
        w.centredCaption(key + QLatin1String("Text"), g.buttons[i], QString::fromLatin1(texts[i]),
                         g.buttonFont);
    }
    for (const char *key :
         {"Data1LabelFontSize", "Data2LabelFontSize", "DTCLabelFontSize", "MainMenuLabelFontSize"})
        w.points(QString::fromLatin1(key), g.buttonFont);
    w.points(QStringLiteral("TitleLabelFontSize"), g.titleFont);
    return w.take();
}

QList<IniEntry> engineKeys(const Resolution &r)
{
    const EngineGeometry &g = r.engine;
    KeyWriter w(QStringLiteral("DATA1"));
    w.twips(QStringLiteral("FormWidth"), r.screen.width());
    w.twips(QStringLiteral("FormHeight"), r.screen.height());
    w.box(QStringLiteral("CloseImage"), g.close);
    w.centredCaption(QStringLiteral("CloseText"), g.close, QStringLiteral("CLOSE"), g.closeFont);
    frame(w, QStringLiteral("Shape1"), g.frame, g.frameBorder);

    // Gauge n (1-based) stands in column (n - 1) / 5, row (n - 1) % 5.
    const auto gaugeBox = [&](int n) {
        const int column = (n - 1) / 5;
        const int row = (n - 1) % 5;
        return Box{g.gridLeft + column * g.columnPitch, g.gridTop + row * g.rowPitch, g.gaugeWidth,
                   g.gaugeHeight};
    };
    for (int i = 0; i < 20; ++i) {
        const Box gauge = gaugeBox(i + 1);
        w.position(QStringLiteral("Label%1").arg(i), gauge.x, gauge.y - g.captionRise);
    }
    for (int n = 1; n <= 20; ++n) {
        const Box gauge = gaugeBox(n);
        const QString key = QStringLiteral("ProgressBar%1").arg(n);
        w.twips(key + QLatin1String("Top"), gauge.y);
        w.twips(key + QLatin1String("Left"), gauge.x);
        w.twips(key + QLatin1String("Height"), gauge.h);
        w.twips(key + QLatin1String("Width"), gauge.w);
        // Solid bars: the gauge track is white, and blocks on white read as noise.
        w.flag(key + QLatin1String("Segment"), false);
    }
    for (int i = 0; i < 20; ++i)
        w.points(QStringLiteral("Label%1FontSize").arg(i), g.captionFont);
    w.points(QStringLiteral("TitleLabelFontSize"), g.titleFont);
    w.points(QStringLiteral("CloseLabelFontSize"), g.closeFont);
    return w.take();
}

QList<IniEntry> colorsScreenKeys(const Resolution &r)
{
    const ColorsGeometry &g = r.colors;
    KeyWriter w(QStringLiteral("SKIN"));
    w.twips(QStringLiteral("FormWidth"), r.screen.width());
    w.twips(QStringLiteral("FormHeight"), r.screen.height());
    w.position(QStringLiteral("DisplayList"), g.displayList.x, g.displayList.y);

    static const char *const buttonKeys[4] = {"MoreColor", "OK", "Cancel", "Apply"};
    static const char *const buttonTexts[4] = {"MORE COLOR...", "OK", "CANCEL", "APPLY"};
    for (int i = 0; i < 4; ++i) {
        const QString key = QString::fromLatin1(buttonKeys[i]);
        w.box(key + QLatin1String("Image"), g.buttons[i]);
        w.centredCaption(key + QLatin1String("Text"), g.buttons[i],
                         QString::fromLatin1(buttonTexts[i]), g.buttonFont);
    }
    // The square lies inside the palette and is placed in the palette's own pixels.
    w.integer(QStringLiteral("ColorSquareImageLeft"), g.square.x);
    w.integer(QStringLiteral("ColorSquareImageTop"), g.square.y);
    w.position(QStringLiteral("ColorPaletteImage"), g.palette.x, g.palette.y);

    // Rows from top to bottom: label, title, button text, text box back, text box fore,
    // list box back, scheme list. Text boxes and lists keep their design height of 22 px.
    const auto markAt = [&](int row) {
        return Box{g.markX, g.rowTop + row * g.rowPitch, g.markSize, g.markSize};
    };
    const auto labelTop = [&](int row, double pt) {
        return markAt(row).y + (g.markSize - textSize(QStringLiteral("X"), pt).height()) / 2.0;
    };
    const auto boxTop = [&](int row) { return markAt(row).y + (g.markSize - 22) / 2.0; };

    w.position(QStringLiteral("LabelLabel"), g.sampleX, labelTop(0, g.labelFont));
    w.box(QStringLiteral("LabelImage"), markAt(0));
    w.position(QStringLiteral("TitleLabel"), g.sampleX, labelTop(1, g.labelFont));
    w.box(QStringLiteral("TitleImage"), markAt(1));

    const Box sample{g.sampleX, markAt(2).y + (g.markSize - g.buttonSample.height()) / 2,
                     g.buttonSample.width(), g.buttonSample.height()};
    const QSizeF sampleText = textSize(QStringLiteral("TEXT COLOR"), g.buttonFont);
    w.twips(QStringLiteral("ButtonTextLabelLeft"), sample.x + (sample.w - sampleText.width()) / 2);
    w.twips(QStringLiteral("ButtonTextTop"), sample.y + (sample.h - sampleText.height()) / 2);
    w.box(QStringLiteral("ButtonTextImage"), markAt(2));
    w.twips(QStringLiteral("ButtonImageHeight"), sample.h);
    w.twips(QStringLiteral("ButtonImageWidth"), sample.w);
    w.twips(QStringLiteral("ButtonImageLeft"), sample.x);
    w.twips(QStringLiteral("ButtonImageTop"), sample.y);

    static const char *const boxRows[4] = {"TextBackGround", "TextForeColor", "ListBackGround",
                                           "ListBox"};
    for (int i = 0; i < 4; ++i) {
        const QString key = QString::fromLatin1(boxRows[i]);
        w.position(key + QLatin1String("Label"), g.sampleX, boxTop(3 + i));
        w.box(key + QLatin1String("Image"), markAt(3 + i));
    }

    const auto toggle = [&](const QString &key, int x) {
        const Box check{x, g.toggleTop, g.markSize, g.markSize};
        w.besideMark(key + QLatin1String("Label"), check, g.labelGap, g.labelFont);
        w.box(key + QLatin1String("Image"), check);
    };
    toggle(QStringLiteral("SolidColor"), g.solidX);
    toggle(QStringLiteral("AutoApply"), g.autoApplyX);

    w.points(QStringLiteral("WindowColorLabelFontSize"), g.buttonFont);
    w.points(QStringLiteral("ExitLabelFontSize"), g.buttonFont);
    w.points(QStringLiteral("ApplyLabelFontSize"), g.buttonFont);
    w.points(QStringLiteral("oKLabelFontSize"), g.buttonFont);
    w.points(QStringLiteral("SolidColorLabelFontSize"), g.labelFont);
    w.points(QStringLiteral("AutoApplyLabelFontSize"), g.labelFont);
    w.points(QStringLiteral("ComboSkinListFontSize"), g.boxFont);
    w.points(QStringLiteral("ListBoxBackGroundFontSize"), g.listFont);
    w.points(QStringLiteral("TextBoxForeGroundFontSize"), g.boxFont);
    w.points(QStringLiteral("TextBoxBackGroundFontSize"), g.boxFont);
    w.points(QStringLiteral("ButtonLabelColorFontSize"), g.buttonFont);
    w.points(QStringLiteral("TitleColorFontSize"), g.labelFont);
    w.points(QStringLiteral("LabelColorFontSize"), g.labelFont);
    w.points(QStringLiteral("AvailResolutionFontSize"), g.displayFont);
    return w.take();
}

// Shared by the four main screens. The restore box has no place: no screen carries one.
QList<IniEntry> chromeKeys(const ChromeGeometry *chrome)
{
    KeyWriter w(QString{});
    w.position(QStringLiteral("Caption"), chrome ? chrome->caption.x : 0,
               chrome ? chrome->caption.y : 0);
    w.position(QStringLiteral("Close"), chrome ? chrome->close.x : 0, chrome ? chrome->close.y : 0);
    w.position(QStringLiteral("Restore"), 0, 0);
    w.position(QStringLiteral("Minimize"), chrome ? chrome->minimise.x : 0,
               chrome ? chrome->minimise.y : 0);
    return w.take();
}

QList<IniEntry> colorKeys(const SkinScheme &s)
{
    const auto packed = [](const QColor &c) { return QString::number(packedColor(c)); };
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

const QList<Resolution> &defaultResolutions()
{
    static const QList<Resolution> resolutions{small(), large()};
    return resolutions;
}

QList<IniSection> layoutFile(const Resolution &resolution, const SkinScheme &scheme)
{
    QList<IniEntry> screens;
    screens << mainMenuKeys(resolution) << dataMenuKeys(resolution) << engineKeys(resolution)
            << colorsScreenKeys(resolution) << chromeKeys(&resolution.chrome);
    return {
        {resolution.name, screens},
        {kDialogSection, chromeKeys(nullptr)},
        {QStringLiteral("Colors"), colorKeys(scheme)},
    };
}

} // namespace Assets
