// Generates a runtime home into a temporary folder and checks it as the program will read it.
#include "HomeWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

enum class Kind
{
    // Any text that converts to a double, fractions included.
    Number,
    // A number no larger than 32767 either way, the positive limit of a signed 16-bit integer.
    Integer,
    // True or False in any letter case, or any number.
    Flag
};
using KeyList = QList<QPair<QString, Kind>>;

// The order counts: the list files of the home are compared with these two lists entry by entry.
const QStringList kSchemes{QStringLiteral("Night"), QStringLiteral("Day")};
const QStringList kResolutions{QStringLiteral("500x300"), QStringLiteral("800x480")};

// Section and key names match without letter case; values are trimmed.
using Ini = QHash<QString, QHash<QString, QString>>;

// Splits at the first '=', so a value may contain more of them, and a line without a key before it
// is skipped. Sections with the same name are merged and a repeated key keeps its last value. A
// file that can't be opened gives an empty result, which the callers notice as missing keys.
Ini readIni(const QString &path)
{
    Ini ini;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ini;
    QString section;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        // Trimming also takes off the '\r' that splitting at '\n' leaves behind.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).toLower();
        } else if (const qsizetype eq = line.indexOf(u'='); eq > 0) {
            ini[section][line.left(eq).trimmed().toLower()] = line.mid(eq + 1).trimmed();
        }
    }
    return ini;
}

// Blank lines are dropped, among them the empty piece that follows the last line break.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray &raw : file.readAll().split('\n'))
        if (const QString line = QString::fromUtf8(raw).trimmed(); !line.isEmpty())
            lines << line;
    return lines;
}

bool parses(const QString &text, Kind kind)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (kind == Kind::Integer)
        return ok && std::abs(value) <= 32767;
    if (kind == Kind::Flag)
        return ok || text.compare(u"True", Qt::CaseInsensitive) == 0 ||
               text.compare(u"False", Qt::CaseInsensitive) == 0;
    return ok;
}

// Adds every pairing of element and property behind the prefix. A list holding one empty text
// stands for "nothing here": prefix Main, element FormWidth and property "" give MainFormWidth. A
// list with no entries at all would add nothing.
void add(KeyList &keys, const QString &prefix, const QStringList &elements,
         const QStringList &properties, Kind kind = Kind::Number)
{
    for (const QString &element : elements)
        for (const QString &property : properties)
            keys.append({prefix + element + property, kind});
}

const QStringList kPlace{"Left", "Top"};
const QStringList kBox{"Left", "Top", "Height", "Width"};
const QStringList kButton{"ImageLeft",  "ImageTop", "ImageHeight",
                          "ImageWidth", "TextLeft", "TextTop"};

// Adds six keys per frame: the border, the four of the box and the visible flag.
void addFrame(KeyList &keys, const QString &name)
{
    keys.append({name + "Border", Kind::Integer});
    add(keys, name, {""}, kBox);
    keys.append({name + "Visible", Kind::Flag});
}

// Comes to 108 keys: 2 for the form, 5 for the progress bar, 12 for two frames, 4 for the port
// picture, 36 for six buttons, 36 for the six choices and 13 font sizes. A key added here needs
// the count in keyListsAreComplete changed too.
KeyList mainMenuKeys()
{
    KeyList k;
    add(k, "Main", {"FormWidth", "FormHeight"}, {""});
    add(k, "ProgressBar", {"Top", "Left", "Height", "Width"}, {""});
    k.append({"ProgressBarSegment", Kind::Flag});
    addFrame(k, "Shape1");
    addFrame(k, "Shape2");
    add(k, "PortImage", {""}, kBox);
    add(k, "", {"Connect", "Advance", "Skin", "Exit", "Media", "About"}, kButton);
    add(k, "", {"Com1", "Com2", "Com3", "Com4", "Metric", "English"},
        {"LabelLeft", "LabelTop", "ImageLeft", "ImageTop", "ImageHeight", "ImageWidth"});
    add(k, "",
        {"Metric", "English", "Port1", "Port2", "Port3", "Port4", "Title", "Connect", "Advance",
         "Skins", "Exit", "Media", "About"},
        {"LabelFontSize"});
    return k;
}

KeyList dataMenuKeys()
{
    KeyList k;
    add(k, "MENU", {"FormWidth", "FormHeight"}, {""});
    // Dtc here and DTC below differ in case only, which does no harm because the keys are lowered
    // before they are looked up.
    add(k, "MENU", {"Data1", "Data2", "Dtc", "Main"}, kButton);
    add(k, "MENU", {"Data1", "Data2", "DTC", "MainMenu", "Title"}, {"LabelFontSize"});
    return k;
}

KeyList engineKeys()
{
    KeyList k;
    add(k, "DATA1", {"FormWidth", "FormHeight"}, {""});
    add(k, "DATA1CloseImage", {""}, kBox);
    add(k, "DATA1CloseText", {""}, kPlace);
    addFrame(k, "DATA1Shape1");
    for (int i = 0; i < 20; ++i)
        add(k, "DATA1Label", {QString::number(i)}, kPlace);
    // Bars are numbered 1 to 20 while the labels around them run from 0 to 19, so the loops can't
    // be merged without shifting one index.
    for (int n = 1; n <= 20; ++n) {
        add(k, "DATA1ProgressBar", {QString::number(n)}, {"Top", "Left", "Height", "Width"});
        k.append({QStringLiteral("DATA1ProgressBar%1Segment").arg(n), Kind::Flag});
    }
    for (int i = 0; i < 20; ++i)
        k.append({QStringLiteral("DATA1Label%1FontSize").arg(i), Kind::Number});
    add(k, "DATA1", {"TitleLabelFontSize", "CloseLabelFontSize"}, {""});
    return k;
}

KeyList colorsScreenKeys()
{
    KeyList k;
    add(k, "SKIN", {"FormWidth", "FormHeight", "DisplayListLeft", "DisplayListTop"}, {""});
    add(k, "SKIN", {"MoreColor", "OK", "Cancel", "Apply"}, kButton);
    add(k, "SKIN", {"ColorSquareImage", "ColorPaletteImage"}, kPlace);
    add(k, "SKIN", {"LabelLabel", "TitleLabel"}, kPlace);
    add(k, "SKIN", {"LabelImage", "TitleImage"}, kBox);
    add(k, "SKIN", {"ButtonTextLabelLeft", "ButtonTextTop"}, {""});
    add(k, "SKIN", {"ButtonTextImage", "ButtonImage"}, kBox);
    // These elements place a label and a picture separately and have six properties each, which
    // makes 36 of the 104 keys.
    add(k, "SKIN",
        {"TextBackGround", "TextForeColor", "ListBackGround", "ListBox", "SolidColor", "AutoApply"},
        {"LabelLeft", "LabelTop", "ImageLeft", "ImageTop", "ImageHeight", "ImageWidth"});
    add(k, "SKIN",
        {"WindowColorLabel", "ExitLabel", "ApplyLabel", "oKLabel", "SolidColorLabel",
         "AutoApplyLabel", "ComboSkinList", "ListBoxBackGround", "TextBoxForeGround",
         "TextBoxBackGround", "ButtonLabelColor", "TitleColor", "LabelColor", "AvailResolution"},
        {"FontSize"});
    return k;
}

// The drive review and the play bar the engine data screen carries in a review.
KeyList reviewKeys()
{
    KeyList k;
    add(k, "REVIEW",
        {"FormWidth", "FormHeight", "ListFontSize", "ButtonLabelFontSize", "TitleLabelFontSize",
         "BarLabelFontSize"},
        {""});
    add(k, "REVIEWList", {""}, kBox);
    add(k, "REVIEW", {"Play", "Graph", "Summary", "Close", "BarPlay", "BarSpeed"},
        {"ImageLeft", "ImageTop", "ImageHeight", "ImageWidth"});
    add(k, "REVIEWBarSeek", {""}, kBox);
    return k;
}

// These eight keys are looked for twice, in the section of the resolution and in the one for the
// small dialogs.
KeyList chromeKeys()
{
    KeyList k;
    add(k, "", {"Caption", "Close", "Restore", "Minimize"}, kPlace);
    return k;
}

// The relative luminance of the WCAG contrast rules: each channel is turned from its sRGB value
// into linear light, then weighted, with green counting most. Black gives 0 and white gives 1.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The order of the two colours doesn't matter, as the lighter one always goes on top. Results run
// from 1 for equal colours to 1.05 / 0.05 = 21 for black on white.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Averages the channels over an area, or over the whole picture when none is given. The picture
// must have been loaded, since the sum is divided by the number of pixels.
QColor meanColor(const QImage &image, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    double r = 0, g = 0, b = 0;
    // bottom() and right() of a QRect name the last row and column inside it, hence <= and not <.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    const double n = double(area.width()) * area.height();
    return QColor(qRound(r / n), qRound(g / n), qRound(b / n));
}

// The rows a gauge's number covers: its digits stand in the middle of the bar,
// clear of the outline, in both resolutions' fonts.
constexpr double kGlyphTop = 0.2;
constexpr double kGlyphBottom = 0.8;

// The pixel of a fill under the number that a reading in `ink` stands out on least.
QColor weakestUnder(const QImage &fill, const QColor &ink)
{
    // The search starts from a pixel in the middle row, which lies inside the rows searched, so
    // the result is always a colour found under the number.
    QColor weakest = fill.pixelColor(0, fill.height() / 2);
    // On a fill 28 pixels high this covers rows 5 to 21, on one 48 high rows 9 to 37; the outline
    // above and below is left out.
    for (int y = int(fill.height() * kGlyphTop); y < int(fill.height() * kGlyphBottom); ++y)
        for (int x = 0; x < fill.width(); ++x) {
            const QColor c = fill.pixelColor(x, y);
            if (contrast(ink, c) < contrast(ink, weakest))
                weakest = c;
        }
    return weakest;
}

// Red sits in the lowest byte and blue in the third: 255 is pure red and 16711680 is pure blue.
// Text that is no number gives 0, which is black.
QColor unpack(const QString &text)
{
    const qint64 v = text.toLongLong();
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

// ButtonDownForeColor holds an index into this table and not a packed colour, so the order of the
// entries matters: 9 is bright blue and 12 bright red.
const QColor kPalette16[16] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                               {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                               {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                               {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

} // namespace

class TestSkinAssets : public QObject
{
    Q_OBJECT

private:
    // Filled once by initTestCase and then shared, so tests must only read from it. Those that
    // change files make a home of their own.
    QTemporaryDir m_home;

    QString path(const QString &relative) const { return QDir(m_home.path()).filePath(relative); }
    QString skinDir(const QString &scheme, const QString &res) const
    {
        // Ends in a slash, so that callers can append a file name directly.
        return path(QStringLiteral("Skins/%1/%2/").arg(scheme, res));
    }
    // Gives a null image when the file is missing or unreadable, so callers that look at pixels
    // depend on it being there.
    QImage load(const QString &file) const { return QImage(file); }

private slots:
    // QTest runs this before any other slot, the _data ones included. That matters because
    // contrast_data opens the generated pictures and colours while it builds its rows. If it
    // fails, no other test is run.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QString error;
        QVERIFY2(vortana::assets::WriteHome(m_home.path(),
                                            vortana::assets::HomePart::Skins |
                                                vortana::assets::HomePart::LocalIni,
                                            &error),
                 qPrintable(error));
    }

    void keyListsAreComplete()
    {
        // Guards the restated lists below against a slip of their own.
        QCOMPARE(mainMenuKeys().size(), 108);
        QCOMPARE(dataMenuKeys().size(), 31);
        QCOMPARE(engineKeys().size(), 176);
        QCOMPARE(colorsScreenKeys().size(), 104);
        QCOMPARE(reviewKeys().size(), 38);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        struct Sizes
        {
            QSize button, mark, close, minimise, restore, gauge, screen;
        };
        // The first line belongs to 500x300 and the second to 800x480, following kResolutions,
        // because r indexes both.
        const Sizes sizes[2] = {
            {{95, 23}, {15, 15}, {18, 13}, {18, 12}, {16, 12}, {200, 28}, {500, 300}},
            {{190, 56}, {24, 24}, {36, 26}, {36, 24}, {32, 24}, {320, 48}, {800, 480}},
        };
        // Two schemes at two resolutions with 15 pictures each make 60 rows; the two shared
        // bitmaps below bring the total to 62.
        for (const QString &scheme : kSchemes)
            for (int r = 0; r < 2; ++r) {
                const Sizes &s = sizes[r];
                const QList<QPair<QString, QSize>> files{
                    {"ButtonUP.Jpg", s.button},        {"ButtonDN.Jpg", s.button},
                    {"CheckON.Jpg", s.mark},           {"CheckOFF.Jpg", s.mark},
                    {"CloseUP.Jpg", s.close},          {"CloseDN.Jpg", s.close},
                    {"MinimizeUP.Jpg", s.minimise},    {"MinimizeDN.Jpg", s.minimise},
                    {"RadioON.Jpg", s.mark},           {"RadioOFF.Jpg", s.mark},
                    {"RestoreUP.Jpg", s.restore},      {"RestoreDN.Jpg", s.restore},
                    {"ProgressBarImage.Jpg", s.gauge}, {kResolutions[r] + ".jpg", s.screen},
                    {"306x184.jpg", QSize(306, 184)},
                };
                for (const auto &[name, size] : files)
                    QTest::addRow("%s %s %s", qPrintable(scheme), qPrintable(kResolutions[r]),
                                  qPrintable(name))
                        << skinDir(scheme, kResolutions[r]) + name << size;
            }
        QTest::addRow("colour palette") << path("Bitmaps/ColorPicker.Jpg") << QSize(201, 201);
        QTest::addRow("solid colours") << path("Bitmaps/ColorSquare.Jpg") << QSize(192, 96);
    }

    void pictures()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QImageReader reader(file);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        // The size comes from the header alone; the read that follows decodes the pixels and so
        // catches a picture that is damaged further on.
        QCOMPARE(reader.size(), size);
        QVERIFY2(!reader.read().isNull(), qPrintable(reader.errorString()));
    }

    void layoutFile_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("res");
        for (const QString &scheme : kSchemes)
            for (const QString &res : kResolutions)
                QTest::addRow("%s %s", qPrintable(scheme), qPrintable(res)) << scheme << res;
    }

    void layoutFile()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, res);
        const Ini ini = readIni(skinDir(scheme, res) + scheme + ".Ini");
        // The layout is stored in a section named after the resolution, and readIni has lowered
        // the section names.
        const QHash<QString, QString> screens = ini.value(res.toLower());

        KeyList keys =
            mainMenuKeys() + dataMenuKeys() + engineKeys() + colorsScreenKeys() + reviewKeys();
        keys += chromeKeys();
        for (const auto &[key, kind] : keys) {
            // Presence is checked first, because a missing key would otherwise be reported as an
            // empty value that fails to parse.
            QVERIFY2(screens.contains(key.toLower()), qPrintable("missing " + key));
            QVERIFY2(parses(screens.value(key.toLower()), kind),
                     qPrintable(key + "=" + screens.value(key.toLower())));
        }
        const QHash<QString, QString> dialogs = ini.value("306x184");
        for (const auto &[key, kind] : chromeKeys())
            QVERIFY2(parses(dialogs.value(key.toLower()), kind), qPrintable("306x184 " + key));

        const QHash<QString, QString> colors = ini.value("colors");
        for (const char *key : {"LabelForeColor", "TitleColor", "ButtonForeColor",
                                "TextBoxBackColor", "TextBoxForeColor", "ListBoxBackColor"}) {
            bool ok = false;
            const qint64 v = colors.value(QString(key).toLower()).toLongLong(&ok);
            // 16777215 is 0xFFFFFF, the largest colour that fits in the three bytes unpack takes
            // apart.
            QVERIFY2(ok && v >= 0 && v <= 16777215, key);
        }
        bool ok = false;
        const int down = colors.value("buttondownforecolor").toInt(&ok);
        // This one is an index into the 16 entries of kPalette16, hence the limit of 15.
        QVERIFY(ok && down >= 0 && down <= 15);

        // Every placed control lies inside its screen.
        const auto screenSize = [&](const QString &key, const QString &dimension) {
            // The start of the key tells which form it belongs to: "menudata1imageleft" is
            // measured against "menuformwidth". Keys with another start are measured against the
            // main form.
            for (const char *prefix : {"menu", "data1", "skin"})
                if (key.startsWith(QLatin1String(prefix)))
                    return screens.value(QLatin1String(prefix) + "form" + dimension).toDouble();
            return screens.value("mainform" + dimension).toDouble();
        };
        // Walks through what the file holds instead of the key lists, so a control that is in no
        // list is checked as well.
        for (auto it = screens.cbegin(); it != screens.cend(); ++it) {
            const QString &key = it.key();
            if (key.startsWith("skincolorsquare"))
                continue; // placed in the palette's pixels, checked below
            for (const auto &[start, extent, dimension] :
                 {std::tuple{"left", "width", "width"}, std::tuple{"top", "height", "height"}}) {
                if (!key.endsWith(QLatin1String(start)))
                    continue;
                // Swaps the ending for its partner: "connectimageleft" becomes
                // "connectimagewidth". Keys without a partner, such as the place of a label, are
                // skipped, as there is no size to add.
                const QString extentKey = key.chopped(qstrlen(start)) + extent;
                if (!screens.contains(extentKey))
                    continue;
                const double end = it.value().toDouble() + screens.value(extentKey).toDouble();
                // The far edge may touch the border of the form but not pass it.
                QVERIFY2(end <= screenSize(key, dimension), qPrintable(key + " leaves the screen"));
            }
        }

        // The solid colours sit inside the palette picture.
        const QImage palette = load(path("Bitmaps/ColorPicker.Jpg"));
        const QImage square = load(path("Bitmaps/ColorSquare.Jpg"));
        // With pictures 201 and 192 pixels wide, the square may start at 9 at most from the left;
        // with heights of 201 and 96, at 105 at most from the top.
        QVERIFY(screens.value("skincolorsquareimageleft").toInt() + square.width() <=
                palette.width());
        QVERIFY(screens.value("skincolorsquareimagetop").toInt() + square.height() <=
                palette.height());

        // The small layout isn't held to this rule: its button pictures are only 23 pixels high.
        if (res == "800x480") {
            // Finger-sized buttons on the seven-inch panel: at least 48 px (720 twips).
            for (const char *key : {"ConnectImageHeight",       "AdvanceImageHeight",
                                    "SkinImageHeight",          "ExitImageHeight",
                                    "MediaImageHeight",         "AboutImageHeight",
                                    "MENUData1ImageHeight",     "MENUData2ImageHeight",
                                    "MENUDtcImageHeight",       "MENUMainImageHeight",
                                    "DATA1CloseImageHeight",    "SKINMoreColorImageHeight",
                                    "SKINOKImageHeight",        "SKINCancelImageHeight",
                                    "SKINApplyImageHeight",     "REVIEWPlayImageHeight",
                                    "REVIEWGraphImageHeight",   "REVIEWSummaryImageHeight",
                                    "REVIEWCloseImageHeight",   "REVIEWBarPlayImageHeight",
                                    "REVIEWBarSpeedImageHeight"})
                QVERIFY2(screens.value(QString(key).toLower()).toDouble() >= 720, key);
        }
    }

    // Each row is a pair of colours with the lowest ratio allowed. 4.5 is what WCAG asks of
    // ordinary text at level AA and 7 at level AAA.
    void contrast_data()
    {
        QTest::addColumn<QColor>("fore");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<double>("minimum");
        for (const QString &scheme : kSchemes)
            for (const QString &res : kResolutions) {
                const QString dir = skinDir(scheme, res);
                const QHash<QString, QString> c = readIni(dir + scheme + ".Ini").value("colors");
                const QColor label = unpack(c.value("labelforecolor"));
                // A background picture is reduced to its mean colour, so these rows judge a text
                // against the picture as a whole and not against its brightest or darkest spot.
                const QColor screen = meanColor(load(dir + res + ".jpg"));
                const QColor dialog = meanColor(load(dir + "306x184.jpg"));
                const QImage up = load(dir + "ButtonUP.Jpg");
                const QImage down = load(dir + "ButtonDN.Jpg");
                const QImage fill = load(dir + "ProgressBarImage.Jpg");
                // Returns a pointer because a lambda with a deduced return type would try to copy
                // the row, and QTestData can't be copied. Each use follows the pointer and then
                // streams its three values in.
                const auto row = [&](const char *what) {
                    return &QTest::addRow("%s %s %s", qPrintable(scheme), qPrintable(res), what);
                };
                *row("labels on screens") << label << screen << 4.5;
                *row("labels on dialogs") << label << dialog << 4.5;
                *row("titles on screens") << unpack(c.value("titlecolor")) << screen << 4.5;
                *row("captions on released button")
                    << unpack(c.value("buttonforecolor")) << meanColor(up) << 4.5;
                *row("captions on pressed button")
                    << kPalette16[c.value("buttondownforecolor").toInt() & 15] << meanColor(down)
                    << 4.5;
                *row("pressed looks unlike released") << meanColor(up) << meanColor(down) << 2.0;
                *row("text box text") << unpack(c.value("textboxforecolor"))
                                      << unpack(c.value("textboxbackcolor")) << 4.5;
                *row("list box text") << unpack(c.value("textboxforecolor"))
                                      << unpack(c.value("listboxbackcolor")) << 4.5;
                // Gauge readings are black; the weakest slice along the bar decides.
                QColor weakest = Qt::white;
                // Each slice is one pixel wide and as high as the bar. Black text stands out least
                // on the darkest slice, so the lowest luminance is looked for, starting from
                // white.
                for (int x = 0; x < fill.width(); ++x) {
                    const QColor slice = meanColor(fill, QRect(x, 0, 1, fill.height()));
                    if (luminance(slice) < luminance(weakest))
                        weakest = slice;
                }
                *row("gauge reading on fill") << QColor(Qt::black) << weakest << 7.0;
            }
    }

    // Warning and critical fills are told from the normal fill and from each other by
    // their brightness too, for a driver who cannot tell amber from red or blue; each
    // fill's reading, in the ink the gauge takes on it, stands out 7 : 1 on every pixel
    // under it, the highlight and the stripes included.
    void levelFills_data()
    {
        QTest::addColumn<QString>("dir");
        for (const QString &scheme : kSchemes)
            for (const QString &res : kResolutions)
                QTest::addRow("%s %s", qPrintable(scheme), qPrintable(res)) << skinDir(scheme, res);
    }
    void levelFills()
    {
        QFETCH(QString, dir);
        const char *names[] = {"normal", "warning", "critical"};
        // The order matches the names above and the index 0 used for the normal fill below.
        const QImage fills[] = {load(dir + "ProgressBarImage.Jpg"),
                                load(dir + "ProgressBarWarning.Jpg"),
                                load(dir + "ProgressBarCritical.Jpg")};
        int grey[3];
        for (int i = 0; i < 3; ++i) {
            // Checked before the mean is taken, since a picture that failed to load has no pixels
            // to average.
            QVERIFY(!fills[i].isNull());
            grey[i] = qGray(meanColor(fills[i]).rgb());
        }
        // Compares the three pairs once each. Greys of 180 and 155 are just far enough apart,
        // while 180 and 160 would fail.
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j)
                QVERIFY2(std::abs(grey[i] - grey[j]) >= 25,
                         qPrintable(QStringLiteral("%1 %2, %3 %4")
                                        .arg(names[i])
                                        .arg(grey[i])
                                        .arg(names[j])
                                        .arg(grey[j])));
        // The gauge's own ink (black on its white track) on the normal fill; on a
        // level's fill whichever of black and white stands further from it in grey.
        for (int i = 0; i < 3; ++i) {
            // A level's fill with a mean grey of 128 or more takes black ink and a darker one
            // white. The normal fill takes black whatever its grey is.
            const QColor ink = i == 0 || grey[i] >= 128 ? QColor(Qt::black) : QColor(Qt::white);
            const QColor under = weakestUnder(fills[i], ink);
            // The leading :: is needed because the test slot named contrast hides the function of
            // that name inside this class.
            QVERIFY2(::contrast(ink, under) >= 7.0,
                     qPrintable(QStringLiteral("%1: %2 on %3, %4 : 1")
                                    .arg(names[i], ink.name(), under.name())
                                    .arg(::contrast(ink, under), 0, 'f', 2)));
        }
    }

    void contrast()
    {
        QFETCH(QColor, fore);
        QFETCH(QColor, back);
        QFETCH(double, minimum);
        const double ratio = ::contrast(fore, back);
        QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2: %3")
                                                  .arg(fore.name(), back.name())
                                                  .arg(ratio, 0, 'f', 2)));
    }

    void listsNameExistingFolders()
    {
        // Follows the chain of lists: DisplayList.ini names the resolutions, each of these has a
        // list that names its schemes, and each scheme must have its layout file. An entry without
        // a file would offer the user a skin that can't be loaded.
        const QStringList resolutions = readLines(path("DisplayList.ini"));
        QCOMPARE(resolutions, kResolutions);
        for (const QString &res : resolutions) {
            const QStringList schemes = readLines(path("Skins/" + res + "List.ini"));
            QCOMPARE(schemes, kSchemes);
            for (const QString &scheme : schemes)
                QVERIFY2(QFile::exists(skinDir(scheme, res) + scheme + ".Ini"),
                         qPrintable(scheme + " at " + res));
        }
    }

    void localIniDefaults()
    {
        const Ini ini = readIni(path("Local.Ini"));
        QCOMPARE(ini.value("skins").value("useskins"), QString("True"));
        QCOMPARE(ini.value("skins").value("skinscheme"), QString("Night"));
        QCOMPARE(ini.value("skins").value("form resolution"), QString("500x300"));
        QCOMPARE(ini.value("frmmain").value("com port"), QString("1"));
        QCOMPARE(ini.value("frmmain").value("typeunits"), QString("1"));
        QCOMPARE(ini.value("frmcolors").value("autoapply"), QString("False"));
        // Ports count from 1 and the devices from 0, so com1 is /dev/ttyUSB0 and com4 is
        // /dev/ttyUSB3.
        for (int port = 1; port <= 4; ++port)
            QCOMPARE(ini.value("ports").value(QString("com%1").arg(port)),
                     QString("/dev/ttyUSB%1").arg(port - 1));
        QCOMPARE(ini.value("codes").value("enabled"), QString("True"));
        // The meanings a new home starts from, one line per code.
        const Ini meanings = readIni(path("FaultCodes.ini"));
        QCOMPARE(meanings.value("codes").value("13"), QString("engine coolant temperature sensor"));
        QCOMPARE(meanings.value("codes").value("55"), QString("no malfunction"));
        // The entries are counted after reading into a hash, so a code listed twice would count
        // once and make the number fall short.
        QCOMPARE(meanings.value("codes").size(), 33);
        // A new home reviews its drives on DATA 2.
        QCOMPARE(ini.value("review").value("enabled"), QString("True"));
    }

    // Writes the same home three times with one record file. Between the first and second run it
    // makes four changes: a skin file edited by the user, a picture deleted, an outdated file that
    // the record knows, and a changed Local.Ini. The first and last must survive, the other two
    // must be generated again.
    void rebuildKeepsTheUsersEdits()
    {
        QTemporaryDir home;
        QTemporaryDir records;
        const QDir dir(home.path());
        // The record lives outside the home and is handed to every run; it is what lets a rebuild
        // tell generated files from edited ones.
        const QString record = QDir(records.path()).filePath("home.record");
        const auto write = [&](QStringList *kept) {
            QString error;
            QVERIFY2(vortana::assets::WriteHome(home.path(),
                                                vortana::assets::HomePart::Skins |
                                                    vortana::assets::HomePart::LocalIni,
                                                &error, record, kept),
                     qPrintable(error));
        };
        const auto contents = [&](const QString &relative) {
            QFile file(dir.filePath(relative));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const auto overwrite = [&](const QString &relative, const QByteArray &bytes) {
            QFile file(dir.filePath(relative));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        };
        QStringList kept;
        write(&kept);
        // In an empty home there is nothing of the user's to keep.
        QVERIFY(kept.isEmpty());

        const QString edited = "Skins/Night/500x300/Night.Ini";
        const QString removed = "Skins/Day/800x480/ButtonUP.Jpg";
        const QString stale = "Skins/Day/500x300/Day.Ini";
        // Taken before the file is overwritten, as this is what the rebuild has to bring back.
        const QByteArray generatedStale = contents(stale);
        const QByteArray mine = contents(edited) + "; my colours\r\n";
        overwrite(edited, mine);
        QFile::remove(dir.filePath(removed));
        // A file the generator wrote before, in a version that has changed since: the record
        // says it is untouched, so it is brought up to date.
        overwrite(stale, "[Colors]\r\n");
        {
            QFile file(record);
            QVERIFY(file.open(QIODevice::Append));
            // A record line is the SHA-256 of the contents in hex, a blank and the path. Without
            // this line the shortened file would look like a user's edit and be kept, as Night.Ini
            // is.
            file.write(
                QCryptographicHash::hash("[Colors]\r\n", QCryptographicHash::Sha256).toHex() + " " +
                stale.toUtf8() + "\n");
        }
        overwrite("Local.Ini", contents("Local.Ini").replace("Com Port=1", "Com Port=3"));

        write(&kept);
        QCOMPARE(contents(edited), mine);
        // A deleted file is written again and isn't counted as kept.
        QVERIFY(!contents(removed).isEmpty());
        QCOMPARE(contents(stale), generatedStale);
        QVERIFY(contents("Local.Ini").contains("Com Port=3"));
        // Sorted first, so the comparison doesn't depend on the order in which files are visited.
        kept.sort();
        QCOMPARE(kept, (QStringList{"Local.Ini", edited}));

        // Still the user's on the rebuild after.
        write(&kept);
        QCOMPARE(contents(edited), mine);
        // The list still held two names from the run before, so a count of 2 also shows that each
        // run starts it afresh. The edited contents must not have been recorded as generated by
        // the second run, or this one would replace them.
        QCOMPARE(kept.size(), 2);
    }

    void iconsInEveryThemeSize()
    {
        QTemporaryDir theme;
        QString error;
        QVERIFY2(vortana::assets::WriteIcons(theme.path(), &error), qPrintable(error));
        for (int size : {32, 48, 64, 128, 256}) {
            const QImage icon(
                QDir(theme.path()).filePath(QString("%1x%1/apps/vortana.png").arg(size)));
            // An icon that is missing loads as an empty image, so it fails here, before its pixels
            // are looked at.
            QCOMPARE(icon.size(), QSize(size, size));
            QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);                 // rounded corner
            QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255); // the dial
        }
    }

    // This call passes no record, so an existing Local.Ini must be kept simply because it is
    // there.
    void existingLocalIniSurvives()
    {
        QTemporaryDir home;
        const QByteArray mine = "[Skins]\r\nUseSkins=True\r\nSkinScheme=Day\r\n";
        {
            QFile file(QDir(home.path()).filePath("Local.Ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(mine);
        }
        QVERIFY(vortana::assets::WriteHome(home.path(), vortana::assets::HomePart::LocalIni));
        QFile file(QDir(home.path()).filePath("Local.Ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The user's file lacks most of the default settings; none of them may be filled in.
        QCOMPARE(file.readAll(), mine);
    }

    void unwritableHomeIsReported()
    {
        QTemporaryDir home;
        // An ordinary file stands where the home folder should be, so no folder can be made below
        // it. This fails even for a user whose rights ignore file permissions.
        const QString blocked = QDir(home.path()).filePath("file");
        {
            QFile file(blocked);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QString error;
        QVERIFY(!vortana::assets::WriteHome(blocked, vortana::assets::HomePart::Skins, &error));
        // A false result has to come with a text, as the caller has nothing else to show.
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TestSkinAssets)
#include "tst_skinassets.moc"
