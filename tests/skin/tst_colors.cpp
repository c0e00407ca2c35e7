/*
 * Checks how colour values travel from a scheme's ini file through AppState to the controls of a
 * screen. LoadColors parses the text into packed integers, and SetColors walks the controls and
 * picks a value by tag first, then by widget kind. ColorScreen paints its controls in a design
 * colour beforehand, so that an untouched one can be recognised. The tests of SetColors fill the
 * state by hand, except the one with skins off, which loads it.
 */
#include "ControlTags.h"
#include "SkinFixture.h"
#include "SkinLabel.h"
#include "SkinsAndColors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

using namespace vortana;
using test::SkinHome;

namespace {

class ColorScreen : public ui::Screen
{
public:
    explicit ColorScreen(AppContext &app) : ui::Screen(app, Unit::Twips)
    {
        // The size of the list is read before the new label is appended, so the labels get indices
        // 0 to 6 in tag order, and the tests rely on that order. The last four tags leave a label
        // alone; lower-case label does not count as Label.
        for (const char *tag : {"Label", "TitleColor", "ButtonLabel", "NoColorChange",
                                "xNOCOLORCHANGEx", "", "label"})
            labels << addControl(new ui::SkinLabel("X"), "lbl", labels.size(), tag);
        for (QWidget *w : labels)
            ui::SetForeColor(w, kDesign);
        textBox = addControl(new QLineEdit, "txtPlain");
        labelledBox = addControl(new QLineEdit, "txtLabel", -1, "Label");
        combo = addControl(new QComboBox, "cboList");
        list = addControl(new QListWidget, "lstList");
        for (QWidget *w : {static_cast<QWidget *>(textBox), static_cast<QWidget *>(labelledBox),
                           static_cast<QWidget *>(combo), static_cast<QWidget *>(list)}) {
            ui::SetForeColor(w, kDesign);
            ui::SetBackColor(w, kDesign);
        }
    }

    static inline const QColor kDesign{1, 2, 3};
    QList<QWidget *> labels;
    QLineEdit *textBox, *labelledBox;
    QComboBox *combo;
    QListWidget *list;
};

// red + 256 * green + 65536 * blue
qint32 packed(int r, int g, int b)
{
    // packed(10, 20, 30) is 10 + 5120 + 1966080 = 1971210. Red sits in the low byte, the reverse
    // of the usual RRGGBB order.
    return r + 256 * g + 65536 * b;
}

} // namespace

class TestColors : public QObject
{
    Q_OBJECT

private slots:
    void loadColors_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("255 followed by letters") << QByteArray("255abc") << 255;
        QTest::newRow("empty is black") << QByteArray("") << 0;
        QTest::newRow("halves to even") << QByteArray("2.5") << 2;
        QTest::newRow("white") << QByteArray("16777215") << 16777215;
        // 1e20 does not fit a qint32, so the field keeps its 77, unlike empty text, which stores
        // 0.
        QTest::newRow("beyond 32 bits keeps the old value") << QByteArray("1e20") << 77;
        QTest::newRow("negative is kept as read") << QByteArray("-5") << -5;
    }
    void loadColors()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint32, expected);
        SkinHome home;
        home.writeScheme("Blue", "500x300",
                         "[Colors]\r\nLabelForeColor=" + value + "\r\nTitleColor=" + value +
                             "\r\nButtonDownForeColor=" + value + "\r\n");
        home.use("Blue", "Blue");
        // 77 is expected only in the overflow row, so a kept value and a stored 0 can be told
        // apart. ButtonForeColor has no key in the file and must drop from 77 to 0.
        home.app.state.colors.LabelForeColor = 77;
        home.app.state.colors.TitleColor = 77;
        home.app.state.colors.ButtonDownForeColor = 77;
        home.app.state.colors.ButtonForeColor = 77;
        SkinsAndColors::LoadColors(home.app);
        QCOMPARE(home.app.state.colors.LabelForeColor, expected);
        QCOMPARE(home.app.state.colors.TitleColor, expected);
        QCOMPARE(home.app.state.colors.ButtonDownForeColor, expected);
        QCOMPARE(home.app.state.colors.ButtonForeColor, 0); // missing key
    }

    void rulesByTagBeforeKind()
    {
        SkinHome home;
        home.writeScheme("Blue", "500x300", "[Colors]\r\n");
        home.use("Blue", "Blue");
        AppState &s = home.app.state;
        // The values are set directly and LoadColors is not called, because it would replace them
        // with 0 for the keys missing from the file.
        s.colors.LabelForeColor = packed(255, 0, 0);
        s.colors.TitleColor = packed(0, 255, 0);
        s.colors.ButtonForeColor = packed(0, 0, 255);
        s.colors.TextBoxForeColor = packed(10, 20, 30);
        s.colors.TextBoxBackColor = packed(40, 50, 60);
        s.colors.ListBoxBackColor = packed(70, 80, 90);
        ColorScreen screen(home.app);
        SkinsAndColors::SetColors(home.app, screen);

        const QColor design = ColorScreen::kDesign;
        const QList<QColor> expected{QColor(255, 0, 0),
                                     QColor(0, 255, 0),
                                     QColor(0, 0, 255),
                                     design,
                                     design,
                                     design,
                                     design};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(ui::ForeColor(screen.labels[i]), expected[i]);
        QCOMPARE(ui::ForeColor(screen.textBox), QColor(10, 20, 30));
        QCOMPARE(ui::BackColor(screen.textBox), QColor(40, 50, 60));
        // The Label tag wins over the text box rule: the box takes the label colour for its text,
        // and its background stays at the design colour instead of becoming (40, 50, 60).
        QCOMPARE(ui::ForeColor(screen.labelledBox), QColor(255, 0, 0));
        QCOMPARE(ui::BackColor(screen.labelledBox), design);
        QCOMPARE(ui::BackColor(screen.combo), QColor(70, 80, 90));
        QCOMPARE(ui::ForeColor(screen.combo), QColor(10, 20, 30));
        QCOMPARE(ui::BackColor(screen.list), QColor(70, 80, 90));
        QVERIFY(home.prompter.shown.isEmpty());
    }

    void outOfRangeColoursReportOnceAfterTheWalk()
    {
        SkinHome home;
        home.writeScheme("Blue", "500x300", "[Colors]\r\n");
        home.use("Blue", "Blue");
        home.app.state.colors.LabelForeColor = -1;
        // 0x1000000 is 16777216, one above white at 16777215; together with -1 it tries both ends
        // of the valid range.
        home.app.state.colors.TitleColor = 0x1000000;
        home.app.state.colors.ButtonForeColor = packed(0, 0, 255);
        ColorScreen screen(home.app);
        SkinsAndColors::SetColors(home.app, screen);
        QCOMPARE(ui::ForeColor(screen.labels[0]), ColorScreen::kDesign);
        QCOMPARE(ui::ForeColor(screen.labels[1]), ColorScreen::kDesign);
        QCOMPARE(ui::ForeColor(screen.labels[2]), QColor(0, 0, 255)); // the walk went on
        // Three controls are due an invalid colour, two tagged Label and one tagged TitleColor,
        // yet a single message comes out.
        QCOMPARE(home.prompter.shown.size(), 1);
        QCOMPARE(home.prompter.shown[0].style, 16);
        QVERIFY(home.prompter.shown[0].text.contains("Error Number: 380"));
        QCOMPARE(home.errorLog(),
                 QStringLiteral("SkinsAndColorsSetColorsInvalid property value 380 \r\n"));
    }

    // Skins off: every value is 0, yet boxes keep readable design colours.
    void noColourFileKeepsBoxColours()
    {
        SkinHome home;
        home.app.state.skin.UseSkins = false;
        home.use("", "");
        SkinsAndColors::LoadColors(home.app);
        ColorScreen screen(home.app);
        SkinsAndColors::SetColors(home.app, screen);
        // A label takes 0 as black, but a box given 0 for both text and background would be black
        // on black, so the boxes keep their design colours.
        QCOMPARE(ui::ForeColor(screen.labels[0]), QColor(0, 0, 0));
        QCOMPARE(ui::ForeColor(screen.textBox), ColorScreen::kDesign);
        QCOMPARE(ui::BackColor(screen.combo), ColorScreen::kDesign);
    }

    void pressedCaptionPalette_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("color");
        // The argument is a palette index: 12 read as a packed colour would be red 12, nearly
        // black, instead of full red.
        QTest::newRow("12 bright red") << 12 << QColor(255, 0, 0);
        QTest::newRow("7 light grey") << 7 << QColor(192, 192, 192);
        QTest::newRow("15 white") << 15 << QColor(255, 255, 255);
        QTest::newRow("16 out of range is black") << 16 << QColor(0, 0, 0);
        QTest::newRow("-1 out of range is black") << -1 << QColor(0, 0, 0);
    }
    void pressedCaptionPalette()
    {
        QFETCH(int, index);
        QFETCH(QColor, color);
        QCOMPARE(SkinsAndColors::PressedCaptionColor(index), color);
    }
};

QTEST_MAIN(TestColors)
#include "tst_colors.moc"
