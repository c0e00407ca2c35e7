/*
 * Checks how the text of a skin's layout file becomes numbers, flags and control geometry. The
 * converters are tried on single strings; then whole files are written into a test home and
 * LayoutPass carries their keys, in table order, onto a TableScreen built from the same table. The
 * scheme has to be written and selected before the pass runs, while ApplyDesign takes its values
 * from a table in the program. Places in files are twips, so an expected pixel is the file's
 * number divided by 15. A function ending in _data fills the rows its namesake is run with, once
 * per row.
 */
#include "BarGauge.h"
#include "CodesLayout.h"
#include "ControlTags.h"
#include "DataMenuLayout.h"
#include "ImageBox.h"
#include "LayoutPass.h"
#include "LayoutValues.h"
#include "MainMenuLayout.h"
#include "ShapeFrame.h"
#include "SkinFixture.h"

#include <QSet>
#include <QtTest>

#include <cmath>

using namespace vortana;
using namespace vortana::skin;
using namespace vortana::layoutkeys;

class TestLayout : public QObject
{
    Q_OBJECT

    // A data menu layout file where every key holds a distinct valid value;
    // override replaces or (with an empty value) removes keys.
    static QByteArray dataMenuIni(const QMap<QString, QString> &override = {})
    {
        QByteArray ini = "[500x300]\r\n";
        // n moves on in the default case alone, so fonts and the form's size use up no number. The
        // first row after the two form rows gets 150 (10 pixels), the next 165 (11), and
        // MENUDTCImageLeft, the thirteenth, gets 150 + 15 * 12 = 330 (22). Steps of 15 keep each
        // place a whole number of pixels.
        int n = 0;
        for (const LayoutRow &row : kDataMenuLayout) {
            QString key = QLatin1String(row.key);
            QString value;
            switch (row.property) {
            case LayoutProperty::FontSize:
                value = QStringLiteral("10");
                break;
            case LayoutProperty::FormWidth:
            case LayoutProperty::FormHeight:
                value = QStringLiteral("6000");
                break;
            default:
                value = QString::number(150 + 15 * n++);
                break;
            }
            // Names match without regard to case, and the override's own spelling goes into the
            // file. An override for a key outside the table has no effect. n has already moved on
            // here, so the other keys keep their values whatever is overridden.
            for (auto it = override.begin(); it != override.end(); ++it) {
                if (it.key().compare(key, Qt::CaseInsensitive) == 0) {
                    key = it.key();
                    value = it.value();
                }
            }
            // A null value drops the whole line, which makes the key missing; an empty but
            // non-null one is written as the key, an equals sign and nothing after it.
            if (!value.isNull())
                ini += (key + u'=' + value + QStringLiteral("\r\n")).toLatin1();
        }
        return ini;
    }

    // What this process has read through read(2) and the like.
    static qint64 bytesReadSoFar()
    {
        // Linux keeps this count per process, and it includes bytes served from the page cache, so
        // a second reading of the same file shows up too.
        QFile io(QStringLiteral("/proc/self/io"));
        if (!io.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : io.readAll().split('\n')) {
            if (line.startsWith("rchar:"))
                return line.mid(6).trimmed().toLongLong();
        }
        return -1;
    }

private slots:
    void numberConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("a fraction 12.5") << "12.5" << true << 12.5;
        QTest::newRow("blanks around") << "  7 " << true << 7.0;
        QTest::newRow("negative") << "-30" << true << -30.0;
        QTest::newRow("empty fails") << "" << false << 0.0;
        QTest::newRow("trailing unit fails") << "120px" << false << 0.0;
        QTest::newRow("letters fail") << "abc" << false << 0.0;
        QTest::newRow("comma fails") << "1,5" << false << 0.0;
        QTest::newRow("nan fails") << "nan" << false << 0.0;
        QTest::newRow("inf fails") << "inf" << false << 0.0;
        // 1e39 is a valid double but lies above the largest float, about 3.4e38, so it has to fail
        // and not turn into infinity.
        QTest::newRow("beyond single precision fails") << "1e39" << false << 0.0;
    }
    void numberConversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const std::optional<float> n = ParseNumber(text);
        QCOMPARE(n.has_value(), ok);
        if (ok)
            QCOMPARE(double(*n), value);
    }

    void integerConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        // Halves go to the even neighbour: 2.5 lies between 2 and 3 and gives 2, 3.5 gives 4, and
        // -2.5 gives -2.
        QTest::newRow("2.5 rounds down to even") << "2.5" << true << 2;
        QTest::newRow("3.5 rounds up to even") << "3.5" << true << 4;
        QTest::newRow("-2.5 rounds to -2") << "-2.5" << true << -2;
        QTest::newRow("2.6 rounds up") << "2.6" << true << 3;
        QTest::newRow("32767 fits") << "32767" << true << 32767;
        // Rounding comes before the range check: 32767.5 goes to the even 32768, one above the
        // largest qint16.
        QTest::newRow("32767.5 rounds out of range") << "32767.5" << false << 0;
        QTest::newRow("-32769 out of range") << "-32769" << false << 0;
        QTest::newRow("text fails") << "2 px" << false << 0;
    }
    void integerConversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const std::optional<qint16> n = ParseInteger(text);
        QCOMPARE(n.has_value(), ok);
        if (ok)
            QCOMPARE(int(*n), value);
    }

    void flagConversion_data()
    {
        QTest::addColumn<QString>("text");
        // One int column carries three outcomes: 1 for true, 0 for false, -1 for text that is no
        // flag. It has nothing to do with the text "-1", which is a number other than 0 and so
        // means true.
        QTest::addColumn<int>("expected"); // -1 fails
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("false lower case") << "false" << 0;
        QTest::newRow("FALSE") << "FALSE" << 0;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("-1") << "-1" << 1;
        QTest::newRow("no fails") << "no" << -1;
        QTest::newRow("empty fails") << "" << -1;
    }
    void flagConversion()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<bool> f = ParseLayoutFlag(text);
        QCOMPARE(f.has_value(), expected >= 0);
        if (f)
            QCOMPARE(int(*f), expected);
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Unlike ParseNumber, this reading stops at the first character that doesn't fit, and text
        // with no number at its start counts as 0. A caller therefore can't tell "abc" from a
        // written 0.
        QTest::newRow("120 followed by letters") << "120abc" << 120.0;
        QTest::newRow("empty is 0") << "" << 0.0;
        QTest::newRow("letters are 0") << "abc" << 0.0;
        QTest::newRow("fraction then text") << " 45.5x" << 45.5;
        QTest::newRow("negative") << "-7" << -7.0;
        QTest::newRow("e without digits ignored") << "12e" << 12.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text), value);
    }

    void tablesHaveTheirKeys()
    {
        QCOMPARE(kMainMenuLayout.size(), size_t(108));
        QCOMPARE(kDataMenuLayout.size(), size_t(31));
        QSet<QString> keys;
        // Names go into the set in lower case because file keys are matched without regard to
        // case: two rows differing in case alone would collapse into one and leave fewer than 108.
        for (const LayoutRow &row : kMainMenuLayout)
            keys.insert(QString::fromLatin1(row.key).toLower());
        QCOMPARE(keys.size(), 108);
        QCOMPARE(QLatin1String(kMainMenuLayout.front().key), QLatin1String("MainFormWidth"));
        QCOMPARE(QLatin1String(kMainMenuLayout.back().key), QLatin1String("AboutLabelFontSize"));
        QCOMPARE(QLatin1String(kDataMenuLayout.back().key),
                 QLatin1String("MENUTitleLabelFontSize"));
    }

    // The pass applies keys in order up to the first one that fails.
    void passStopsAtFirstBadKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // For a failing row this is also its zero-based index in the table: MENUData2ImageTop is
        // row 9, so nine rows were applied before it. 31 means the pass came to the end.
        QTest::addColumn<int>("applied");
        QTest::newRow("complete file") << ""
                                       << "" << 31;
        // QString() is null, which makes dataMenuIni leave the line out; the "" of the empty value
        // row below keeps the line.
        QTest::newRow("first key missing") << "MENUFormWidth" << QString() << 0;
        QTest::newRow("trailing unit") << "MENUData2ImageTop"
                                       << "900px" << 9;
        QTest::newRow("empty value") << "MENUData2ImageTop"
                                     << "" << 9;
        QTest::newRow("a width of 0 is applied, the pass goes on") << "MENUData2ImageWidth"
                                                                   << "0" << 31;
        QTest::newRow("a height of 0 is applied, the pass goes on") << "MENUData2ImageHeight"
                                                                    << "0" << 31;
        QTest::newRow("a screen height of 0 is applied") << "MENUFormHeight"
                                                         << "0" << 31;
        // -1 twip is less than a pixel and would round to 0, a width that passes, yet the row has
        // to fail for its sign.
        QTest::newRow("negative width") << "MENUData2ImageWidth"
                                        << "-1" << 11;
        QTest::newRow("negative height") << "MENUData2ImageHeight"
                                         << "-15" << 10;
        QTest::newRow("place beyond the toolkit") << "MENUData2ImageLeft"
                                                  << "1e9" << 8;
        QTest::newRow("NaN place") << "MENUData2ImageLeft"
                                   << "NaN" << 8;
        QTest::newRow("huge font") << "MENUDTCLabelFontSize"
                                   << "250" << 28;
        QTest::newRow("zero font") << "MENUDTCLabelFontSize"
                                   << "0" << 28;
        QTest::newRow("huge screen") << "MENUFormHeight"
                                     << "9999999" << 1;
        // 61455 twips are 4097 pixels, one too many; the 61440 of the next row are 4096 and still
        // pass.
        QTest::newRow("screen larger than any car display") << "MENUFormHeight"
                                                            << "61455" << 1;
        QTest::newRow("screen as large as a 4K display") << "MENUFormHeight"
                                                         << "61440" << 31;
    }
    void passStopsAtFirstBadKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, applied);
        test::SkinHome home;
        home.use("Blue", "Blue");
        QMap<QString, QString> override;
        if (!key.isEmpty())
            override.insert(key, value);
        home.writeScheme("Blue", "500x300", dataMenuIni(override));

        test::TableScreen screen(home.app, kDataMenuLayout);
        auto *data2 = screen.controlAs<ui::ImageBox>("imgButtons", 1);
        auto *dtc = screen.controlAs<ui::ImageBox>("imgButtons", 2);
        const QRect data2Before = data2->geometry();
        const QRect dtcBefore = dtc->geometry();
        bool atEnd = false;
        const LayoutResult result = LayoutPass(screen, kDataMenuLayout, [&] { atEnd = true; });

        // The tag is expected for each row of the test, even with 0 keys applied, so it has to be
        // set whether or not the keys are good.
        QCOMPARE(screen.Tag2(), QStringLiteral("500x300"));
        QCOMPARE(result.applied, applied);
        QCOMPARE(result.complete, applied == 31);
        QCOMPARE(atEnd, applied == 31);
        // Keys before the failing one are applied, it and those after are not.
        QCOMPARE(screen.width() == 400, applied >= 1);
        // Rows 8 and 9 are the left and top of the second button, and row 14 is the first to
        // change the DTC picture. With 9 applied, the left has changed and the top has not: a
        // failure rolls nothing back.
        QCOMPARE(data2->x() != data2Before.x(), applied > 8);
        QCOMPARE(data2->y() != data2Before.y(), applied > 9);
        QCOMPARE(dtc->geometry() != dtcBefore, applied > 14);
        if (value == QLatin1String("0") && key.startsWith("MENUData2"))
            QCOMPARE(key.endsWith("Width") ? data2->width() : data2->height(), 0);
        if (value == QLatin1String("0") && key == QLatin1String("MENUFormHeight"))
            QCOMPARE(screen.height(), 0);
    }

    // A screen's own design values go through its rows as a file's would: pixels, points and
    // its size; the first row the table has no value for ends it.
    void designValuesGoThroughTheRows()
    {
        test::SkinHome home;
        test::TableScreen screen(home.app, kCodesLayout);
        const LayoutResult whole = ApplyDesign(screen, kCodesLayout, kCodesDesign, {640, 360});
        QVERIFY(whole.complete);
        QCOMPARE(whole.applied, int(kCodesLayout.size()));
        QCOMPARE(screen.size(), QSize(640, 360));
        QCOMPARE(screen.control("lstCodes")->geometry(), QRect(26, 32, 448, 206));
        // At 96 dots an inch a point is 4/3 of a pixel: 9.75 * 4 / 3 = 13.
        QCOMPARE(screen.control("lstCodes")->font().pixelSize(), 13); // 9.75 points
        QCOMPARE(screen.control("lblIdentity")->pos(), QPoint(26, 243));
        QCOMPARE(screen.control("imgButtons", 2)->geometry(), QRect(370, 263, 104, 23));

        test::TableScreen partly(home.app, kCodesLayout);
        const QRect button = partly.control("imgButtons", 0)->geometry();
        CodesPlaces withoutIdentity = kCodesDesign;
        // With this name changed, the identity label has no design value. The list's rows come
        // earlier and are applied; the identity's left is the first row without a value, so the
        // pass ends there and the button keeps its old place.
        withoutIdentity[1].control = "lblNothing";
        const LayoutResult cut = ApplyDesign(partly, kCodesLayout, withoutIdentity, {500, 300});
        QVERIFY(!cut.complete);
        QCOMPARE(cut.failedKey, QStringLiteral("CODESIdentityLeft"));
        QCOMPARE(partly.control("lstCodes")->geometry(), QRect(26, 32, 448, 206));
        QCOMPARE(partly.control("imgButtons", 0)->geometry(), button);
    }

    void aLargeFileIsReadOncePerPass()
    {
        // 100,000 keys of no screen before the data menu's own: the pass reads the
        // file once, not once for each of its 31 keys (bytes read, from the kernel).
        test::SkinHome home;
        home.use("Blue", "Blue");
        QByteArray junk = "[500x300]\r\n";
        for (int i = 0; i < 100'000; ++i)
            junk += "Junk" + QByteArray::number(i) + "=1\r\n";
        // The header is cut off the generated keys so that they continue the section the junk
        // lines opened.
        const QByteArray ini = junk + dataMenuIni().mid(int(qstrlen("[500x300]\r\n")));
        home.writeScheme("Blue", "500x300", ini);
        test::TableScreen screen(home.app, kDataMenuLayout);
        const qint64 before = bytesReadSoFar();
        QVERIFY(LayoutPass(screen, kDataMenuLayout).complete);
        const qint64 read = bytesReadSoFar() - before;
        // The file is about 1.29 MB. One reading and some small ones stay below twice that, while
        // two whole readings already reach the limit.
        QVERIFY2(read < 2 * ini.size(), qPrintable(QString::number(read)));
        QCOMPARE(screen.control("imgButtons", 2)->x(), (150 + 15 * 12) / 15); // twips to pixels
    }

    void fontSizeAndCaseInsensitiveKeys()
    {
        test::SkinHome home;
        home.use("Blue", "Blue");
        home.writeScheme(
            "Blue", "500x300",
            dataMenuIni({{"MENUDTCImageLeft", "1515"}, {"MENUData1LabelFontSize", "12.5"}}));
        test::TableScreen screen(home.app, kDataMenuLayout);
        QVERIFY(LayoutPass(screen, kDataMenuLayout).complete);
        // 1515 / 15 = 101, well away from the 22 that the generated 330 would give, so the
        // override is what arrived.
        QCOMPARE(screen.control("imgButtons", 2)->x(), 101);
        // The size in points is kept as written, while the font takes whole pixels: 12.5 * 4 / 3 =
        // 16.67, which becomes 17.
        QCOMPARE(ui::FontPoints(screen.control("lblButtons", 0)), 12.5);
        QCOMPARE(screen.control("lblButtons", 0)->font().pixelSize(), 17);
    }

    void flagsAndBorders()
    {
        test::SkinHome home;
        home.use("Blue", "Blue");
        QByteArray ini = "[500x300]\r\n";
        for (const LayoutRow &row : kMainMenuLayout) {
            QString v = QStringLiteral("300");
            // The two named keys are tested ahead of their property; otherwise Shape2Visible would
            // get the True meant for the other Visible rows.
            if (QLatin1String(row.key) == QLatin1String("Shape2Visible"))
                v = QStringLiteral("false");
            else if (QLatin1String(row.key) == QLatin1String("Shape1Border"))
                v = QStringLiteral("3.5");
            else if (row.property == LayoutProperty::Visible ||
                     row.property == LayoutProperty::Segments)
                v = QStringLiteral("True");
            else if (row.property == LayoutProperty::FontSize)
                v = QStringLiteral("9");
            ini += (QLatin1String(row.key) + u'=' + v + QStringLiteral("\r\n")).toLatin1();
        }
        home.writeScheme("Blue", "500x300", ini);
        test::TableScreen screen(home.app, kMainMenuLayout);
        QVERIFY(LayoutPass(screen, kMainMenuLayout).complete);
        // isVisibleTo tells whether the shape would show if the screen did. The screen is not
        // shown here, so isVisible would be false for both shapes.
        QVERIFY(!screen.control("Shape2")->isVisibleTo(&screen));
        QVERIFY(screen.control("Shape1")->isVisibleTo(&screen));
        QCOMPARE(screen.controlAs<ui::ShapeFrame>("Shape1")->borderWidth(), 4);
        QVERIFY(screen.controlAs<ui::BarGauge>("ProgressGauge")->Segments());
    }
};

// QTEST_MAIN makes the application object that widgets and pixmaps need. The .moc include has to
// follow the class, because a class with Q_OBJECT is defined in a source file here.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
