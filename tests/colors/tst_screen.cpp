/*
 * Drives the colour settings screen with mouse, key and focus events and checks the outcome in
 * three places: the widgets, the program state and the Ini files. A ColorsHome supplies the skin
 * files, the state and a prompter with queued answers; Opened then shows the screen on that home
 * and replaces its main menu, message dialog and colour chooser with recorders. Files and state
 * that the screen reads while opening must therefore be prepared before Opened is constructed. A
 * scheme choice closes the screen and opens another, so tests that switch schemes look up the
 * visible screen afterwards instead of keeping the first one.
 */
#include "ColorsFixture.h"
#include "FullDisk.h"

#include "ColorsLayout.h"
#include "ControlTags.h"
#include "ImageBox.h"
#include "IniFile.h"
#include "PixelPicture.h"
#include "SafeFile.h"
#include "SkinLabel.h"
#include "SkinLists.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <sys/stat.h>

using namespace vortana;
using namespace vortana::screens;
using namespace vortana::layoutkeys;
using vortana::test::ColorsHome;
using vortana::test::FullDisk;

namespace {

QColor fore(QWidget *w)
{
    return ui::ForeColor(w);
}
QColor back(QWidget *w)
{
    return ui::BackColor(w);
}
// Samples one pixel in from the top left corner, so the picture must be at least 2 by 2. This
// identifies a picture only because the expected value is a single colour at that point, compared
// as QColor::rgb().
QRgb pixel(const QPixmap &picture)
{
    return picture.toImage().pixel(1, 1);
}
// Packs a colour the way the Ini files store it, as a decimal number with red in the lowest byte.
// White gives 255 + 256 * 255 + 65536 * 255 = 16777215, pure red 255 and yellow 65535. The tests
// compare this number with the text of the Ini values.
qint64 packed(const QColor &c)
{
    return c.red() + 256LL * c.green() + 65536LL * c.blue();
}

// A colour settings screen opened from a home, with its chooser and main menu
// answered by the test.
struct Opened
{
    // The callbacks capture this, so an Opened has to stay where it was constructed; the tests
    // keep it as a local variable. The home must outlive it, because only a reference is held,
    // which is why the home is declared first in the tests.
    explicit Opened(ColorsHome &home) : home(home)
    {
        ColorsServices services;
        // Counts the requests instead of opening a menu, so a test can tell a close that went
        // through (1) from one that was refused (0).
        services.showMainMenu = [this] { ++mainMenuShown; };
        services.showMessage = [this](const QString &text, QWidget *) { messages << text; };
        services.chooseColor = [this](const QColor &initial, QWidget *) {
            // Recorded before the answer is looked at, so the colour offered to the chooser can be
            // checked even when the chooser is made to fail.
            chooserInitial = initial;
            if (!chooserAnswer)
                return std::optional<QColor>();
            // A cancel hands back the starting colour as an ordinary answer, so the screen cannot
            // tell it from choosing that same colour. An empty optional is the separate case of a
            // chooser that could not open.
            return std::optional<QColor>(chooserAnswer->isValid() ? *chooserAnswer : initial);
        };
        screen = ShowColorsScreen(home.app, services);
        QVERIFY(QTest::qWaitForWindowExposed(screen.data()));
    }
    ~Opened()
    {
        // Collects the screens before deleting the first one, because the list from
        // topLevelWidgets holds plain pointers that go stale as widgets die. Hidden screens are
        // included, so a screen replaced by a scheme choice is removed along with its successor.
        QList<QPointer<frmColors>> screens;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<frmColors *>(w))
                screens.append(c);
        // A QPointer becomes null if its screen has already gone, and deleting null does nothing,
        // so no screen is deleted twice.
        for (const QPointer<frmColors> &c : screens)
            delete c.data();
    }

    // Looks in the screen that was opened first. After a scheme switch that one is closed and may
    // be deleted, so controls of its successor have to be reached through current(). The index
    // picks one of several controls sharing a name, such as imgSelected 0 to 6; -1 is for a name
    // used without an index.
    template <class W> W *get(const char *name, int index = -1) const
    {
        return screen->controlAs<W>(QLatin1String(name), index);
    }
    QWidget *get(const char *name, int index = -1) const
    {
        return screen->control(QLatin1String(name), index);
    }
    PixelPicture *palette() const { return get<PixelPicture>("picColorPalette"); }

    // The colour settings screen now open (a scheme choice replaces it).
    frmColors *current() const
    {
        // The replaced screen can still exist for a while after it is closed, so visibility is
        // what tells the open screen from the old one.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<frmColors *>(w); c && c->isVisible())
                return c;
        return nullptr;
    }

    ColorsHome &home;
    // Becomes null by itself when the screen is deleted, which lets a test ask whether the first
    // screen still exists without touching freed memory.
    QPointer<frmColors> screen;
    int mainMenuShown = 0;
    QStringList messages; // texts of the message dialogs shown
    QColor chooserInitial;
    // Set: the chooser answers it; an invalid colour: it answers the initial one (cancel);
    // unset: the chooser fails to open.
    std::optional<QColor> chooserAnswer = QColor();
};

// Reads one colour back from a scheme's layout file on disk, independently of what the program
// holds in memory. With the defaults the path is Skins/Night/500x300/Night.Ini; the scheme name
// fills both %1 places.
QString colorsValue(ColorsHome &home, const char *key, const QString &scheme = "Night",
                    const QString &resolution = "500x300")
{
    return ReadIniValue(QStringLiteral("Colors"), QLatin1String(key),
                        home.path(QStringLiteral("Skins/%1/%2/%1.Ini").arg(scheme, resolution)));
}

// Reads the settings file that the state points to. A key that is absent is expected to compare
// equal to an empty QString, which is how the tests check that a setting was not stored.
QString localValue(ColorsHome &home, const char *section, const char *key)
{
    return ReadIniValue(QLatin1String(section), QLatin1String(key),
                        home.app.state.skin.LocalIniPath);
}

// Counts by dialog title among the prompts recorded by the home, so the question about unsaved
// colours, titled "Save Changes...", does not count as an error. Failures reported through
// showMessage are not seen here; they end up in Opened::messages.
int errorsShown(ColorsHome &home)
{
    int n = 0;
    for (const auto &shown : std::as_const(home.prompter.shown))
        n += shown.title == QLatin1String("Error...");
    return n;
}

// One point in each quarter of the palette picture, which is 100 by 100 pixels. These are
// positions; the colours expected there have the same names but belong to ColorsHome, as in
// ColorsHome::kTopLeft.
const QPoint kTopLeft(10, 10), kTopRight(80, 10), kBottomLeft(10, 80), kBottomRight(80, 80);

// Answers like a real message box: it runs an event loop of its own before
// the answer comes back, so deferred work of the caller may run inside it.
class ModalPrompter final : public Prompter
{
public:
    explicit ModalPrompter(Answer answer) : m_answer(answer) {}
    Answer prompt(const QString &, const QString &, int) override
    {
        ++asked;
        QEventLoop loop;
        // Has to be queued before exec, which blocks until the loop is told to quit. The zero
        // delay ends the loop after it has begun handling events, so the caller's pending work
        // gets its chance to run first or alongside.
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        return m_answer;
    }
    int asked = 0;

private:
    Answer m_answer;
};

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name without the suffix, which then runs
// once for each row. The class has no fields, and each test builds its own ColorsHome, so edits
// and settings do not carry over.
class TestColorsScreen : public QObject
{
    Q_OBJECT

private slots:
    void listFilesTrimSkipAndRefuseBadNames();
    void opening_data();
    void opening();
    void layoutKeys();
    void layoutPassEndsAtFirstBadKey_data();
    void layoutPassEndsAtFirstBadKey();
    void rowsSelectByTheirControls();
    void paletteDragRecoloursWithLeftButtonOnly();
    void squareTakesLeftPressOnly();
    void targetsSpreadAsPickedOrChosen_data();
    void targetsSpreadAsPickedOrChosen();
    void chooserCancelAndFailure();
    void timerLightsOkAndApply();
    void saveWritesSixKeysAndTurnsCancelIntoClose();
    void saveThatFailsKeepsTheEdits();
    void saveIsOneReplacementThatChangesNothingWhenItFails();
    void okOnAFullDiskLeavesTheLayoutFile();
    void noSchemeInUseWritesNowhere();
    void autoApplySavesOnReleaseAndWhenTurnedOn();
    void closingQuestion_data();
    void closingQuestion();
    void closeWithoutChangesStoresSettings();
    void schemeChoiceReskinsEveryOpenScreen();
    void schemeChoiceWithUnsavedColours_data();
    void schemeChoiceWithUnsavedColours();
    void schemePickedInTheOpenListKeepsTheProgramRunning_data();
    void schemePickedInTheOpenListKeepsTheProgramRunning();
    void resolutionWithoutListKeepsSchemesAndListComesBack();
    void solidColourToggle();
};

void TestColorsScreen::listFilesTrimSkipAndRefuseBadNames()
{
    ColorsHome home;
    // Six lines yield two names: the spaces around 500x300 are trimmed, the empty line and the
    // line of blanks are skipped, and "../etc" and "sub/dir" are refused because a name that
    // contains a path could lead out of the Skins folder.
    home.write("DisplayList.ini", "  500x300  \r\n\r\n   \r\n800x480\r\n../etc\r\nsub/dir\r\n");
    QCOMPARE(ReadDisplayList(home.app.home).names, QStringList({"500x300", "800x480"}));

    // The ".." entry has to be refused by its name, since it does exist as a folder and the check
    // that drops Ghost would let it through. The kept names come back trimmed and in the letter
    // case of the list.
    home.write("Skins/500x300List.ini", " Night \r\nGhost\r\n\r\nday\r\n..\r\n");
    const ListFile schemes = ReadSchemeList(home.app.home, "500x300");
    QVERIFY(schemes.exists);
    QCOMPARE(schemes.names, QStringList({"Night", "day"})); // Ghost has no folder
    // The two searches differ on purpose of the check: a scheme is found whatever its letter case,
    // so "DAY" matches "day" at index 1, while a resolution must match exactly, so "500X300" gives
    // -1.
    QCOMPARE(FindScheme(schemes.names, "DAY"), 1);
    QCOMPARE(FindResolution({"500x300"}, "500X300"), -1);

    QVERIFY(!ReadSchemeList(home.app.home, "1024x768").exists);
    // A named pipe is no list file, and reading it does not wait for a writer.
    QCOMPARE(::mkfifo(QFile::encodeName(home.path("Skins/1024x768List.ini")).constData(), 0644), 0);
    QVERIFY(!ReadSchemeList(home.app.home, "1024x768").exists);
    // The file name is the resolution followed by List.ini, so an empty resolution leaves plain
    // List.ini and not an empty path.
    QCOMPARE(SchemeListPath(home.app.home, QString()),
             QDir::toNativeSeparators(home.path("Skins/List.ini")));
}

void TestColorsScreen::opening_data()
{
    QTest::addColumn<QString>("displayList");
    QTest::addColumn<QString>("formResolution");
    QTest::addColumn<QStringList>("resolutions");
    QTest::addColumn<QString>("resolutionShown");
    QTest::addColumn<QStringList>("schemes");
    QTest::addColumn<QString>("schemeShown");
    QTest::addColumn<bool>("schemesEnabled");
    QTest::addColumn<int>("errors");

    QTest::newRow("current scheme and resolution selected")
        << "500x300\r\n800x480\r\n"
        << "500x300" << QStringList{"500x300", "800x480"} << "500x300"
        << QStringList{"Night", "Day"} << "Night" << true << 0;
    // The null string means that the file is removed, which is a different case from a file with
    // nothing in it. It is not reported as an error, unlike a list that exists but lacks the
    // current resolution.
    QTest::newRow("no display list: empty lists, the scheme list disabled")
        << QString() << "500x300" << QStringList{} << "" << QStringList{} << "" << false << 0;
    QTest::newRow("resolution not in the list: reported, schemes disabled")
        << "800x480\r\n"
        << "500x300" << QStringList{"800x480"} << "" << QStringList{} << "" << false << 1;
}

void TestColorsScreen::opening()
{
    QFETCH(QString, displayList);
    QFETCH(QString, formResolution);
    ColorsHome home;
    // isNull and not isEmpty, so that a row could also ask for an existing but empty display list.
    if (displayList.isNull())
        home.remove("DisplayList.ini");
    else
        home.write("DisplayList.ini", displayList.toLatin1());
    home.app.state.skin.FormResolution = formResolution;
    home.app.state.skin.SkinScheme = "NIGHT"; // letter case is ignored when selecting
    // Opening fills the lists and selects the current entries, so the display list and the state
    // set above must be in place by now.
    Opened o(home);

    auto *resolutions = o.get<QComboBox>("cmbAvailDisplay");
    auto *schemes = o.get<QComboBox>("cboSkinSchemes");
    QStringList offered;
    for (int i = 0; i < resolutions->count(); ++i)
        offered << resolutions->itemText(i);
    QTEST(offered, "resolutions");
    QTEST(resolutions->currentText(), "resolutionShown");
    offered.clear();
    for (int i = 0; i < schemes->count(); ++i)
        offered << schemes->itemText(i);
    QTEST(offered, "schemes");
    QTEST(schemes->currentText(), "schemeShown");
    QTEST(schemes->isEnabled(), "schemesEnabled");
    QTEST(errorsShown(home), "errors");
    // Only the row that reports an error gets here. The same failure must also reach the log, with
    // the name of the routine at its start.
    if (errorsShown(home))
        QVERIFY(home.read("ErrorLog.Txt").startsWith("frmColorsLoadAllResolution"));

    // After opening: nothing unsaved, OK and APPLY off, CANCEL, row 0, no square.
    QCOMPARE(o.screen->ColorTarget(), QString("Label"));
    QVERIFY(!o.screen->UnsavedChanges());
    QVERIFY(!o.screen->Loading());
    QVERIFY(!o.get("imgSave")->isEnabled() && !o.get("lblApply")->isEnabled());
    QCOMPARE(o.get<ui::SkinLabel>("lblExit")->text(), QString("CANCEL"));
    QVERIFY(!o.get("picColorsSquare")->isVisible());
    QCOMPARE(o.screen->windowTitle(), QString("VORTANA NISSAN"));
    QCOMPARE(o.get<ui::SkinLabel>("lblCaption")->text(), QString("COLOR SETTINGS"));
    QCOMPARE(o.get("lblAutoApply")->toolTip(),
             QString("Click here for all color changes to take effect immediately"));
}

void TestColorsScreen::layoutKeys()
{
    // Spelled as the layout files spell them, irregular names included.
    QCOMPARE(kColorsLayout.size(), size_t(104));
    // The order matters as much as the spelling. The layout pass works through the table and stops
    // at the first bad key, so a key's position decides what has been applied by then.
    // SKINOKImageLeft at index 10 has exactly ten keys before it, which
    // layoutPassEndsAtFirstBadKey relies on.
    const QStringList expected = {"SKINFormWidth",
                                  "SKINFormHeight",
                                  "SKINDisplayListLeft",
                                  "SKINDisplayListTop",
                                  "SKINMoreColorImageLeft",
                                  "SKINMoreColorImageTop",
                                  "SKINMoreColorImageHeight",
                                  "SKINMoreColorImageWidth",
                                  "SKINMoreColorTextLeft",
                                  "SKINMoreColorTextTop",
                                  "SKINOKImageLeft"};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(QLatin1String(kColorsLayout[size_t(i)].key), expected[i]);
    // Spot checks up to the last index, 103. A key inserted or dropped in between shifts the later
    // ones and shows up here even if the total is corrected to match.
    QCOMPARE(QLatin1String(kColorsLayout[45].key), QLatin1String("SKINButtonTextTop"));
    QCOMPARE(QLatin1String(kColorsLayout[50].key), QLatin1String("SKINButtonImageHeight"));
    QCOMPARE(QLatin1String(kColorsLayout[93].key), QLatin1String("SKINoKLabelFontSize"));
    QCOMPARE(QLatin1String(kColorsLayout[103].key), QLatin1String("SKINAvailResolutionFontSize"));

    // Keys move controls: the palette in twips, the square in pixels inside it.
    ColorsHome home;
    // Twips become pixels by dividing by 15: the palette's 1500 gives x = 100, and the list box
    // image's 450 gives a width of 30 with the blanks around the number ignored. The square's 33
    // is used as it is, and the font size of 12.5 keeps its fraction.
    home.writeScheme("Night", "500x300", QColor(20, 20, 60),
                     {{"SKINColorPaletteImageLeft", "1500"},
                      {"SKINColorSquareImageLeft", "33"},
                      {"SKINoKLabelFontSize", "12.5"},
                      {"SKINListBoxImageWidth", " 450 "}});
    Opened o(home);
    QCOMPARE(o.get("picColorPalette")->x(), 100);
    QCOMPARE(o.get("picColorPalette")->size(), QSize(100, 100)); // the picture's size
    QCOMPARE(o.get("picColorsSquare")->x(), 33);
    QCOMPARE(o.get("picColorsSquare")->parentWidget(), o.get("picColorPalette"));
    QCOMPARE(ui::FontPoints(o.get("lblSave")), 12.5);
    QCOMPARE(o.get("imgSelected", 5)->width(), 30);
}

void TestColorsScreen::layoutPassEndsAtFirstBadKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // firstTenApplied says whether the keys before SKINOKImageLeft took effect. rowSelected says
    // whether the pass got to its end, after which row 0 is marked as selected.
    QTest::addColumn<bool>("firstTenApplied");
    QTest::addColumn<bool>("rowSelected");

    QTest::newRow("no SKINOKImageLeft: the first ten stay")
        << "SKINOKImageLeft" << QString() << true << false;
    QTest::newRow("a value with a unit fails like a missing key") << "SKINOKImageLeft"
                                                                  << "3120twips" << true << false;
    // AutoApply is read from Local.Ini ahead of the layout keys, so its absence stops the pass
    // before the first of them and the controls stay at their design places. The value False is a
    // valid answer and stops nothing.
    QTest::newRow("no AutoApply: nothing is read") << "AutoApply" << QString() << false << false;
    QTest::newRow("AutoApply False: the pass goes on") << "AutoApply"
                                                       << "False" << true << true;
}

void TestColorsScreen::layoutPassEndsAtFirstBadKey()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, firstTenApplied);
    QFETCH(bool, rowSelected);
    ColorsHome home;
    // Every key moved off its design place, so what the pass reached shows.
    QMap<QString, QString> keys{{"SKINMoreColorImageLeft", "900"}, {"SKINApplyImageLeft", "6000"}};
    // AutoApply lives in Local.Ini, the layout keys in the scheme's file. For the missing case
    // Local.Ini is still written, with a section but without the key, so it is the key that is
    // absent and not the file.
    if (key == "AutoApply")
        home.write("Local.Ini", value.isNull() ? QByteArray("[Skins]\r\n")
                                               : "[frmColors]\r\nAutoApply=" + value.toLatin1());
    else
        keys.insert(key, value);
    home.writeScheme("Night", "500x300", QColor(20, 20, 60), keys);
    Opened o(home);

    // SKINMoreColorImageLeft comes before SKINOKImageLeft: 900 / 15 = 60 if it was applied,
    // otherwise the design place 555 / 15 = 37.
    QCOMPARE(o.get("imgWindowsColors")->x(), firstTenApplied ? 60 : 555 / 15);
    // SKINApplyImageLeft is reached only if the pass gets beyond SKINOKImageLeft: 6000 / 15 = 400,
    // otherwise the design place 5940 / 15 = 396.
    QCOMPARE(o.get("imgApply")->x(), rowSelected ? 400 : 5940 / 15);
    // The OK picture is at 208, 260 in each row. The malformed value carries the design number
    // 3120, so its own position cannot show that it was rejected; the Apply picture after it does.
    QCOMPARE(o.get("imgSave")->pos(), QPoint(3120 / 15, 3900 / 15)); // design or its own key
    QCOMPARE(o.get<ui::ImageBox>("imgSelected", 0)->picture().isNull(), !rowSelected);
    QVERIFY(!o.screen->autoApply());
}

void TestColorsScreen::rowsSelectByTheirControls()
{
    ColorsHome home;
    Opened o(home);
    // Must be built from the same base colour as the Night scheme in use, because the selected row
    // is recognised by comparing its marker's pixel with this colour.
    const QColor radioOn = ColorsHome::lookOf(QColor(20, 20, 60), 8);
    struct Case
    {
        const char *control;
        int row;
        const char *target;
    };
    // Row 0 is already selected when the screen opens, so its control is clicked last, when the
    // selection has to move back to it. Clicked first, it would prove nothing.
    const Case cases[] = {
        {"lblTitleColor", 6, "TitleColor"},
        {"Image1", 1, "ButtonLabel"},
        {"txtTextBoxBackGroundColor", 2, "TextboxBackgroundColor"},
        {"txtTextBoxForeGroundColor", 3, "TextboxForegroundColor"},
        {"lblLabelColor", 0, "Label"},
    };
    for (const Case &c : cases) {
        QTest::mouseClick(o.get(c.control), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(o.screen->ColorTarget(), QLatin1String(c.target));
        // Compares two truth values for each of the seven markers, so the chosen row must be lit
        // and the other six must not be. A marker left lit by the previous case fails as well.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(pixel(o.get<ui::ImageBox>("imgSelected", i)->picture()) == radioOn.rgb(),
                     i == c.row);
    }
    QTest::mouseClick(o.get("imgSelected", 4), Qt::LeftButton);
    QCOMPARE(o.screen->ColorTarget(), QString("ListboxBackgroundColor"));

    // The two lists select their rows when they take the focus.
    o.screen->activateWindow();
    // Widgets receive focus only in the active window, so without this wait the setFocus calls
    // below might not deliver a focus event.
    QVERIFY(QTest::qWaitForWindowActive(o.screen.data()));
    o.get("cboSkinSchemes")->setFocus(Qt::MouseFocusReason);
    // Retries while running the event loop, because the focus change and the row selection that
    // follows it need not have happened when setFocus returns.
    QTRY_COMPARE(o.screen->ColorTarget(), QString("SkinSchemes"));
    o.get("lstListBoxBackGroundColor")->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(o.screen->ColorTarget(), QString("ListboxBackgroundColor"));

    // Typing into the scheme list does not pick a scheme by its letter.
    auto *schemes = o.get<QComboBox>("cboSkinSchemes");
    schemes->setFocus();
    // A plain QComboBox would jump to the entry starting with the typed letter, here Day, and that
    // would count as choosing a scheme.
    QTest::keyClick(schemes, 'd');
    QCOMPARE(schemes->currentText(), QString("Night"));
}

void TestColorsScreen::paletteDragRecoloursWithLeftButtonOnly()
{
    ColorsHome home;
    Opened o(home);
    QWidget *sample = o.get("lblLabelColor");
    PixelPicture *palette = o.palette();

    QTest::mousePress(palette, Qt::LeftButton, {}, kTopLeft);
    QCOMPARE(fore(sample), ColorsHome::kTopLeft);
    QVERIFY(o.screen->UnsavedChanges());
    // Remembered after the press, so that the two moves below must account for at least two more
    // yields themselves.
    const int yields = home.yields;
    QTest::mouseMove(palette, kTopRight);
    QCOMPARE(fore(sample), ColorsHome::kTopRight);
    QTest::mouseMove(palette, kBottomRight);
    QCOMPARE(fore(sample), ColorsHome::kBottomRight);
    QVERIFY(home.yields >= yields + 2); // repaints run during the drag
    // The pointer stays captured off the picture: no pixel there, the colour stays.
    QTest::mouseMove(palette, QPoint(150, 20));
    QCOMPARE(fore(sample), ColorsHome::kBottomRight);
    QTest::mouseRelease(palette, Qt::LeftButton, {}, QPoint(150, 20));

    // With the right button only the press is taken.
    QTest::mousePress(palette, Qt::RightButton, {}, kBottomLeft);
    QCOMPARE(fore(sample), ColorsHome::kBottomLeft);
    QTest::mouseMove(palette, kTopLeft);
    // The pointer moved to the top left quarter with the right button down, yet the colour is
    // still the one from the press at the bottom left.
    QCOMPARE(fore(sample), ColorsHome::kBottomLeft);
    QTest::mouseRelease(palette, Qt::RightButton, {}, kTopLeft);
    QVERIFY(colorsValue(home, "LabelForeColor") == "16777215"); // no AUTO APPLY: nothing saved
}

void TestColorsScreen::squareTakesLeftPressOnly()
{
    ColorsHome home;
    Opened o(home);
    QWidget *sample = o.get("lblLabelColor");
    auto *square = o.get<PixelPicture>("picColorsSquare");
    // The square is hidden when the screen opens and has to be shown before it can be clicked.
    QTest::mouseClick(o.get("imgShowHideSolidColors"), Qt::LeftButton);
    QVERIFY(square->isVisible());

    QTest::mousePress(square, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(square, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(fore(sample), QColor(255, 255, 255));
    QVERIFY(!o.screen->UnsavedChanges());
    QTest::mousePress(square, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(fore(sample), ColorsHome::kSquare);
    QVERIFY(o.screen->UnsavedChanges());
    QTest::mouseMove(square, QPoint(15, 15)); // no drag on the square
    QTest::mouseRelease(square, Qt::LeftButton, {}, QPoint(5, 5));
}

void TestColorsScreen::targetsSpreadAsPickedOrChosen_data()
{
    QTest::addColumn<int>("row");
    // True clicks the palette picture, false goes through the colour chooser. The two routes are
    // not interchangeable: for rows 6 and 3 a palette pick recolours one more control than a
    // chosen colour does.
    QTest::addColumn<bool>("fromPicture");
    QTest::addColumn<QStringList>("changed"); // control:part, in no order

    QTest::newRow("TITLE COLOR picked also recolours the screen's title")
        << 6 << true << QStringList{"lblTitleColor:f", "lblCaption:f"};
    QTest::newRow("TITLE COLOR chosen changes only the sample")
        << 6 << false << QStringList{"lblTitleColor:f"};
    QTest::newRow("TEXTBOX FOREGROUND picked also reaches the list sample")
        << 3 << true
        << QStringList{"txtTextBoxForeGroundColor:f", "txtTextBoxBackGroundColor:f",
                       "lstListBoxBackGroundColor:f"};
    QTest::newRow("TEXTBOX FOREGROUND chosen leaves the list sample")
        << 3 << false << QStringList{"txtTextBoxForeGroundColor:f", "txtTextBoxBackGroundColor:f"};
    QTest::newRow("TEXTBOX BACKGROUND colours both text boxes")
        << 2 << true << QStringList{"txtTextBoxBackGroundColor:b", "txtTextBoxForeGroundColor:b"};
    QTest::newRow("LISTBOX BACKGROUND colours both lists")
        << 4 << false << QStringList{"lstListBoxBackGroundColor:b", "cboSkinSchemes:b"};
    QTest::newRow("BUTTON TEXT") << 1 << true << QStringList{"lblButtonLabelColor:f"};
    QTest::newRow("scheme row: no colour, but unsaved") << 5 << true << QStringList{};
}

void TestColorsScreen::targetsSpreadAsPickedOrChosen()
{
    QFETCH(int, row);
    QFETCH(bool, fromPicture);
    QFETCH(QStringList, changed);
    ColorsHome home;
    Opened o(home);
    const char *watched[] = {"lblLabelColor",
                             "lblTitleColor",
                             "lblCaption",
                             "lblButtonLabelColor",
                             "txtTextBoxBackGroundColor",
                             "txtTextBoxForeGroundColor",
                             "lstListBoxBackGroundColor",
                             "cboSkinSchemes"};
    // Taken before the row is selected, so a colour changed merely by selecting a row would be
    // noticed too.
    QMap<QString, QColor> before;
    for (const char *name : watched) {
        before.insert(QLatin1String(name) + ":f", fore(o.get(name)));
        before.insert(QLatin1String(name) + ":b", back(o.get(name)));
    }
    QTest::mouseClick(o.get("imgSelected", row), Qt::LeftButton);
    if (fromPicture) {
        QTest::mouseClick(o.palette(), Qt::LeftButton, {}, kBottomRight);
    } else {
        // The chooser answers with the same colour that the palette has at the clicked point, so
        // one expected value serves both routes.
        o.chooserAnswer = ColorsHome::kBottomRight;
        QTest::mouseClick(o.get("lblWindowsColors"), Qt::LeftButton);
    }
    for (const char *name : watched)
        for (const char *part : {":f", ":b"}) {
            const QString id = QLatin1String(name) + QLatin1String(part);
            const QColor now = part[1] == 'f' ? fore(o.get(name)) : back(o.get(name));
            // Controls missing from the row's list must keep their old colour, so a change that
            // spreads too far fails like one that does not spread far enough. For the scheme row
            // the list is empty, and all sixteen foregrounds and backgrounds must be unchanged.
            if (changed.contains(id))
                QCOMPARE(now, ColorsHome::kBottomRight);
            else
                QVERIFY2(now == before.value(id), qPrintable(id));
        }
    QVERIFY(o.screen->UnsavedChanges());

    // Saving writes the six samples whatever the row; the scheme row changes none.
    QVERIFY(o.screen->SaveChanges());
    // The scheme row changed no sample, so the save writes back what was there: 16777215 is white,
    // and 8421504 is the grey with 128 in each part, 128 + 256 * 128 + 65536 * 128.
    if (row == 5) {
        QCOMPARE(colorsValue(home, "LabelForeColor"), QString("16777215"));
        QCOMPARE(colorsValue(home, "ListBoxBackColor"), QString("8421504"));
    }
}

void TestColorsScreen::chooserCancelAndFailure()
{
    ColorsHome home;
    Opened o(home);
    QTest::mouseClick(o.get("imgSelected", 2), Qt::LeftButton);

    o.chooserAnswer.reset(); // the chooser cannot be shown: nothing changes
    QTest::mouseClick(o.get("imgWindowsColors"), Qt::LeftButton);
    QVERIFY(!o.screen->UnsavedChanges());
    QCOMPARE(o.chooserInitial, QColor(0, 0, 0)); // the text box background as it was

    o.chooserAnswer = QColor(); // cancelled: the initial colour comes back
    QTest::mouseClick(o.get("lblWindowsColors"), Qt::LeftButton);
    QCOMPARE(back(o.get("txtTextBoxBackGroundColor")), QColor(0, 0, 0));
    // The cancelled chooser returned black over black. The sample looks the same, but the answer
    // is treated as a choice and marks the screen as changed, unlike the failed chooser above.
    QVERIFY(o.screen->UnsavedChanges());

    // The scheme row gives the chooser the colour it showed last.
    o.chooserAnswer = QColor(1, 2, 3);
    QTest::mouseClick(o.get("lblWindowsColors"), Qt::LeftButton);
    QTest::mouseClick(o.get("imgSelected", 5), Qt::LeftButton);
    // Row 5 has no colour sample of its own to start from, so the chooser begins with the (1, 2,
    // 3) that was just given to row 2.
    QTest::mouseClick(o.get("lblWindowsColors"), Qt::LeftButton);
    QCOMPARE(o.chooserInitial, QColor(1, 2, 3));
}

void TestColorsScreen::timerLightsOkAndApply()
{
    ColorsHome home;
    Opened o(home);
    QTimer *timer = o.screen->Timer1();
    QVERIFY(timer->isActive());
    // The tests call tickTimer1 themselves instead of waiting half a second for the next timeout.
    QCOMPARE(timer->interval(), 500);

    QTest::mousePress(o.palette(), Qt::LeftButton, {}, kTopLeft);
    // An edit sets the unsaved state at once, but the buttons follow it only when the timer ticks.
    // Tests that click OK or APPLY therefore tick first.
    QVERIFY(!o.get("imgApply")->isEnabled()); // not before the tick
    o.screen->tickTimer1();
    for (const char *name : {"imgSave", "lblSave", "imgApply", "lblApply"})
        QVERIFY2(o.get(name)->isEnabled(), name);
    QTest::mouseRelease(o.palette(), Qt::LeftButton, {}, kTopLeft);

    QTest::mouseClick(o.get("lblApply"), Qt::LeftButton); // saves and applies
    QCOMPARE(colorsValue(home, "LabelForeColor"), QString::number(packed(ColorsHome::kTopLeft)));
    // The file holds decimal text while the running program keeps the same packed number as a
    // 32-bit integer. Checking both shows that APPLY stored the colour and also loaded it.
    QCOMPARE(home.app.state.colors.LabelForeColor, qint32(packed(ColorsHome::kTopLeft)));
    // Going dark waits for the tick as well: the save cleared the unsaved state, and this call
    // makes the buttons follow.
    o.screen->tickTimer1();
    for (const char *name : {"imgSave", "lblSave", "imgApply", "lblApply"})
        QVERIFY2(!o.get(name)->isEnabled(), name);
    QTest::mouseClick(o.get("lblSave"), Qt::LeftButton); // dark: no click
    QVERIFY(o.screen);
}

void TestColorsScreen::saveWritesSixKeysAndTurnsCancelIntoClose()
{
    ColorsHome home;
    Opened o(home);
    QTest::mouseClick(o.get("imgSelected", 1), Qt::LeftButton);
    QTest::mouseClick(o.palette(), Qt::LeftButton, {}, kTopRight);
    QVERIFY(o.screen->SaveChanges());

    // Only the button row was edited, so of the six keys this one changes and the other five are
    // written with the values they had: white, yellow as 65535, black as 0, green as 65280 and
    // grey.
    QCOMPARE(colorsValue(home, "ButtonForeColor"), QString::number(packed(ColorsHome::kTopRight)));
    QCOMPARE(colorsValue(home, "LabelForeColor"), QString("16777215"));
    QCOMPARE(colorsValue(home, "TitleColor"), QString("65535"));
    QCOMPARE(colorsValue(home, "TextBoxBackColor"), QString("0"));
    QCOMPARE(colorsValue(home, "TextBoxForeColor"), QString("65280"));
    QCOMPARE(colorsValue(home, "ListBoxBackColor"), QString("8421504"));
    // Not one of the six keys the screen owns, so the save must leave its 12 in the file
    // untouched.
    QCOMPARE(colorsValue(home, "ButtonDownForeColor"), QString("12"));
    QVERIFY(!o.screen->UnsavedChanges());
    // Saving alone only raises this flag. It is down again once the new colours have been handed
    // to the program, as the closing and scheme tests check.
    QVERIFY(home.app.state.skin.ColorsChanged);
    QCOMPARE(o.get<ui::SkinLabel>("lblExit")->text(), QString("CLOSE"));
}

void TestColorsScreen::saveThatFailsKeepsTheEdits()
{
    ColorsHome home;
    Opened o(home);
    // Kept to show at the end that a save that fails does not let the edited colour into the
    // running program.
    const qint32 running = home.app.state.colors.LabelForeColor;
    QTest::mouseClick(o.palette(), Qt::LeftButton, {}, kTopRight);
    // OK stays disabled until a tick sees the edit; without this the click on lblSave would do
    // nothing and no save would be attempted.
    o.screen->tickTimer1();
    // The resolution folder is gone: the layout file cannot be written.
    QDir(home.path("Skins/Night/500x300")).removeRecursively();
    QTest::mouseClick(o.get("lblSave"), Qt::LeftButton);

    QVERIFY(o.screen); // OK did not close over edits never stored
    QVERIFY(o.screen->isVisible());
    QVERIFY(o.screen->UnsavedChanges());
    QCOMPARE(o.get<ui::SkinLabel>("lblExit")->text(), QString("CANCEL"));
    // Said once, in the message dialog naming the file, and logged.
    QCOMPARE(o.messages, QStringList{"NOT SAVED: Night.Ini"});
    // This counts the prompter's dialogs, while the message above came through showMessage. Zero
    // here means that the failure was not announced a second time by the other route.
    QCOMPARE(errorsShown(home), 0);
    QVERIFY(home.read("ErrorLog.Txt").startsWith("frmColorsSaveChanges"));
    // The program goes on with the colours it had.
    QCOMPARE(home.app.state.colors.LabelForeColor, running);
    QVERIFY(!home.app.state.skin.ColorsChanged);
}

void TestColorsScreen::okOnAFullDiskLeavesTheLayoutFile()
{
    // Declared before the home and the screen so that it is destroyed after them: the scheme's
    // folder becomes a link into this file system and must stay valid while they exist.
    FullDisk disk("1m");
    if (!disk.mounted())
        QSKIP(disk.reason());
    ColorsHome home;
    // The scheme's folder lives on the small file system.
    const QString folder = home.path("Skins/Night/500x300");
    // The files are copied out first, then the folder is removed, and only then is the link made,
    // because the link takes over the folder's own path. The screen goes on using the usual path
    // and ends up on the small disk.
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(folder).filePath(name), disk.filePath(name)));
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QFile::link(disk.path(), folder));
    Opened o(home);
    const qint32 running = home.app.state.colors.LabelForeColor;
    // Read through the link while the file is still intact, to be compared after the failed save.
    const QByteArray before = home.read("Skins/Night/500x300/Night.Ini");
    QVERIFY(!before.isEmpty());
    QTest::mouseClick(o.palette(), Qt::LeftButton, {}, kTopRight);
    o.screen->tickTimer1();
    // Filled only now, after the screen has opened and the edit has been made, so that the save is
    // the step that runs out of room.
    QVERIFY(disk.fill());

    QTest::mouseClick(o.get("lblSave"), Qt::LeftButton);
    QCOMPARE(home.read("Skins/Night/500x300/Night.Ini"), before); // byte for byte
    QCOMPARE(o.messages, QStringList{"NOT SAVED: Night.Ini"});
    QVERIFY(o.screen && o.screen->isVisible() && o.screen->UnsavedChanges());
    QCOMPARE(home.app.state.colors.LabelForeColor, running);

    // With room again the same OK saves and closes.
    disk.release();
    // No new tick or edit is needed: the failed save left the edits unsaved and OK enabled, so the
    // same click can simply be repeated.
    QTest::mouseClick(o.get("lblSave"), Qt::LeftButton);
    QCOMPARE(colorsValue(home, "LabelForeColor"), QString::number(packed(ColorsHome::kTopRight)));
    QCOMPARE(o.mainMenuShown, 1);
    // Still the one message from the failed attempt; the save that succeeded added none.
    QCOMPARE(o.messages.size(), 1);
}

void TestColorsScreen::saveIsOneReplacementThatChangesNothingWhenItFails()
{
    ColorsHome home;
    Opened o(home);
    QList<FileFaults::Step> steps;
    // The step that is made to fail. Once this is reset, an empty optional equals no step, so the
    // hook returns 0 for each of them and the save runs through.
    std::optional<FileFaults::Step> failing = FileFaults::Step::Sync;
    // Called for each step of a file write with the step about to be taken; 0 lets it go on and an
    // error number makes it fail. ENOSPC at the sync step imitates a full disk without needing
    // one.
    FileFaults::SetInjectorForTests([&](FileFaults::Step step) {
        steps.append(step);
        return failing == step ? ENOSPC : 0;
    });

    const QByteArray before = home.read("Skins/Night/500x300/Night.Ini");
    QTest::mouseClick(o.palette(), Qt::LeftButton, {}, kTopRight);
    QVERIFY(!o.screen->SaveChanges());
    QCOMPARE(home.read("Skins/Night/500x300/Night.Ini"), before); // byte for byte
    QCOMPARE(o.messages, QStringList{"NOT SAVED: Night.Ini"});    // said once
    QCOMPARE(errorsShown(home), 0);
    QVERIFY(o.screen->UnsavedChanges());

    failing.reset();
    // Forgets the steps of the failed attempt, so the count below covers the successful save
    // alone.
    steps.clear();
    QVERIFY(o.screen->SaveChanges());
    // Takes the hook out again, since it refers to local variables of this function.
    FileFaults::SetInjectorForTests({});
    // Six keys are written but the file is renamed into place once. One rename for each key would
    // mean that a failure halfway could leave some colours new and others old.
    QCOMPARE(steps.count(FileFaults::Step::Rename), 1);
    QCOMPARE(colorsValue(home, "LabelForeColor"), QString::number(packed(ColorsHome::kTopRight)));
}

void TestColorsScreen::noSchemeInUseWritesNowhere()
{
    ColorsHome home;
    home.app.state.skin.UseSkins = false;
    home.app.state.skin.SkinScheme.clear();
    Opened o(home);
    QTest::mouseClick(o.palette(), Qt::LeftButton, {}, kTopRight);
    // With no scheme there is no file to write, and that counts as success: true is returned and
    // no error is shown.
    QVERIFY(o.screen->SaveChanges());
    QCOMPARE(errorsShown(home), 0);
    QCOMPARE(colorsValue(home, "LabelForeColor"), QString("16777215"));
    // The path that would come from putting an empty scheme name into the usual pattern. Nothing
    // may be created there.
    QVERIFY(!QFile::exists(home.path("Skins/500x300/.Ini")));
    o.screen->ApplyToOpenScreens(); // reads the colours of no file: black
    QCOMPARE(home.app.state.colors.LabelForeColor, 0);
}

void TestColorsScreen::autoApplySavesOnReleaseAndWhenTurnedOn()
{
    ColorsHome home;
    Opened o(home);
    // Despite its name this returns the bytes of the layout file. Two equal results show that its
    // content did not change in between.
    auto countWrites = [&] { return home.read("Skins/Night/500x300/Night.Ini"); };

    // Turning AUTO APPLY on saves and applies at once, even without a change.
    home.app.state.colors.LabelForeColor = 1;
    QTest::mouseClick(o.get("lblAutoApply"), Qt::LeftButton);
    QVERIFY(o.screen->autoApply());
    QCOMPARE(home.app.state.colors.LabelForeColor, 16777215); // reloaded from the file
    QCOMPARE(o.get<ui::SkinLabel>("lblExit")->text(), QString("CLOSE"));

    // Every release saves; a drag keeps the edits unsaved until then.
    QTest::mousePress(o.palette(), Qt::LeftButton, {}, kTopLeft);
    QTest::mouseMove(o.palette(), kBottomLeft);
    QVERIFY(o.screen->UnsavedChanges());
    o.screen->tickTimer1();
    QVERIFY(o.get("imgApply")->isEnabled()); // lit during a long drag
    // The drag has already recoloured the sample, but the file still holds white: saving waits for
    // the button to be released, so the colours passed over on the way are not written.
    QCOMPARE(colorsValue(home, "LabelForeColor"), QString("16777215"));
    QTest::mouseRelease(o.palette(), Qt::LeftButton, {}, kBottomLeft);
    QCOMPARE(colorsValue(home, "LabelForeColor"), QString::number(packed(ColorsHome::kBottomLeft)));
    QVERIFY(!o.screen->UnsavedChanges());
    o.screen->tickTimer1();
    QVERIFY(!o.get("imgApply")->isEnabled());

    // Turning it off does nothing else.
    const QByteArray file = countWrites();
    // The picture works the same switch as the label used above, so this click turns it off.
    QTest::mouseClick(o.get("imgAutoApply"), Qt::LeftButton);
    QVERIFY(!o.screen->autoApply());
    QCOMPARE(countWrites(), file);
}

void TestColorsScreen::closingQuestion_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("savedLabel");

    const QString before = "16777215";
    // The number expected in the file if the edit is stored. The No and Cancel rows both expect
    // the old white, and differ in whether the screen stays open.
    const QString picked = QString::number(packed(ColorsHome::kTopLeft));
    QTest::newRow("Yes saves and shows the main menu") << Answer::Yes << false << picked;
    QTest::newRow("No leaves the file and shows the main menu") << Answer::No << false << before;
    QTest::newRow("Cancel keeps the screen and its preview") << Answer::Cancel << true << before;
}

void TestColorsScreen::closingQuestion()
{
    QFETCH(Answer, answer);
    QFETCH(bool, stays);
    ColorsHome home;
    Opened o(home);
    QTest::mouseClick(o.palette(), Qt::LeftButton, {}, kTopLeft);
    // Must come after opening: this content has no AutoApply key, and without that key the
    // screen's layout pass would have stopped at the start.
    home.write("Local.Ini", "[Skins]\r\n"); // shows whether the close stores settings
    // Queued before the click because the question is asked and answered while the click is being
    // handled.
    home.prompter.answers.push_back(answer);
    QTest::mouseClick(o.get("imgExit"), Qt::LeftButton);

    QCOMPARE(home.prompter.shown.size(), 1);
    QCOMPARE(home.prompter.shown[0].text, QString("Save changes before exiting?"));
    QCOMPARE(home.prompter.shown[0].title, QString("Save Changes..."));
    QCOMPARE(home.prompter.shown[0].style, MessageStyle::Question | MessageStyle::YesNoCancel);
    QTEST(colorsValue(home, "LabelForeColor"), "savedLabel");
    QCOMPARE(o.screen->isVisible(), stays);
    QCOMPARE(o.mainMenuShown, stays ? 0 : 1);
    if (stays)
        QCOMPARE(fore(o.get("lblLabelColor")), ColorsHome::kTopLeft);
    // A close that asked stores neither AUTO APPLY nor the resolution.
    QCOMPARE(localValue(home, "frmColors", "AutoApply"), QString());
    QCOMPARE(localValue(home, "Skins", "Form Resolution"), QString());
    // After Yes the main menu gets the saved colours.
    if (answer == Answer::Yes) {
        QCOMPARE(home.app.state.colors.LabelForeColor, qint32(packed(ColorsHome::kTopLeft)));
        // A save raises this flag, so finding it down after Yes shows that the saved colours were
        // also applied before the menu was shown.
        QVERIFY(!home.app.state.skin.ColorsChanged);
    }
}

void TestColorsScreen::closeWithoutChangesStoresSettings()
{
    ColorsHome home;
    Opened o(home);
    QTest::mouseClick(o.get("lblAutoApply"), Qt::LeftButton); // on, saved at once
    QTest::mouseClick(o.get("imgClose"), Qt::LeftButton);
    QVERIFY(home.prompter.shown.isEmpty());
    QCOMPARE(o.mainMenuShown, 1);
    // These are the two settings that closingQuestion finds missing after a close that had to ask.
    // Switching AUTO APPLY on saved the screen, so this close had nothing to ask about.
    QCOMPARE(localValue(home, "frmColors", "AutoApply"), QString("True"));
    QCOMPARE(localValue(home, "Skins", "Form Resolution"), QString("500x300"));
}

void TestColorsScreen::schemeChoiceReskinsEveryOpenScreen()
{
    ColorsHome home;
    // Another open screen with a button picture and a label.
    auto other = std::make_unique<ui::Screen>(home.app, ui::Screen::Unit::Twips);
    other->setTag2("500x300");
    auto *button = other->addControl(new ui::ImageBox, "imgButtons", 0, "Button");
    auto *label = other->addControl(new ui::SkinLabel("PORT"), "lblPort1", -1, "Label");
    other->show();
    home.writeScheme("Day", "800x480", QColor(220, 180, 40));
    // Gives Day a label colour of its own. 255 has only the low byte set, which is red, so the
    // label of the other screen must turn to (255, 0, 0) below. The replacement works on the file
    // just written by writeScheme and so must follow it.
    home.write("Skins/Day/800x480/Day.Ini",
               home.read("Skins/Day/800x480/Day.Ini")
                   .replace("LabelForeColor=16777215", "LabelForeColor=255"));
    Opened o(home);
    QTest::mouseClick(o.get("lblAutoApply"), Qt::LeftButton); // undone by the choice
    home.prompter.shown.clear();

    auto *resolutions = o.get<QComboBox>("cmbAvailDisplay");
    resolutions->setCurrentIndex(1);
    // setCurrentIndex does not send activated, which QComboBox keeps for choices made by the user,
    // so the test sends it itself. The same is done for the scheme list below.
    emit resolutions->activated(1);
    auto *schemes = o.get<QComboBox>("cboSkinSchemes");
    QCOMPARE(schemes->itemText(0), QString("Day"));
    // Changing the resolution only refills the scheme list and leaves nothing selected in it. The
    // switch itself starts with the choice of a scheme.
    QCOMPARE(schemes->currentIndex(), -1);
    QCOMPARE(home.app.state.skin.FormResolution, QString("500x300")); // not before a scheme choice
    schemes->setCurrentIndex(0);
    emit schemes->activated(0);

    QCOMPARE(home.app.state.skin.SkinScheme, QString("Day"));
    QCOMPARE(home.app.state.skin.PreviousSkinScheme, QString("Night"));
    QCOMPARE(home.app.state.skin.FormResolution, QString("800x480"));
    QCOMPARE(localValue(home, "Skins", "UseSkins"), QString("True"));
    QCOMPARE(localValue(home, "Skins", "SkinScheme"), QString("Day"));
    QCOMPARE(localValue(home, "Skins", "Form Resolution"), QString("800x480"));
    // AUTO APPLY was turned on above, so this shows that the scheme choice switched it off and
    // stored that, and the new screen opens with it off.
    QCOMPARE(localValue(home, "frmColors", "AutoApply"), QString("False"));
    // Both flags stand for changes still to be taken over by the screens. They are down because
    // the choice has already redrawn them.
    QVERIFY(!home.app.state.skin.SkinChanged && !home.app.state.skin.ColorsChanged);
    QCOMPARE(errorsShown(home), 0);

    // Every open screen drawn from the new scheme, with its colours.
    QCOMPARE(pixel(button->picture()), ColorsHome::lookOf(QColor(220, 180, 40), 0).rgb());
    QCOMPARE(fore(label), QColor(255, 0, 0));

    // This screen was closed and opened again at the new resolution.
    QTRY_VERIFY(!o.screen || !o.screen->isVisible());
    frmColors *now = o.current();
    QVERIFY(now);
    QCOMPARE(now->Tag2(), QString("800x480"));
    QCOMPARE(now->size(), QSize(800, 480));
    QCOMPARE(now->ColorTarget(), QString("SkinSchemes"));
    QVERIFY(!now->autoApply());
    QCOMPARE(now->controlAs<QComboBox>("cmbAvailDisplay")->currentText(), QString("800x480"));
    // The old screen closes in the usual way and asks for the main menu once; opening its
    // successor does not ask again.
    QCOMPARE(o.mainMenuShown, 1);
    QCOMPARE(pixel(now->backgroundPicture()), ColorsHome::asStored(QColor(220, 180, 40)).rgb());
}

void TestColorsScreen::schemeChoiceWithUnsavedColours_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("sameScreen");
    QTest::addColumn<QString>("scheme"); // current afterwards, in memory and in Local.Ini
    QTest::addColumn<QString>("nightLabel");

    const QString picked = QString::number(packed(ColorsHome::kTopRight));
    QTest::newRow("Yes saves the edits into the scheme they were made in")
        << Answer::Yes << false << QString("Day") << picked;
    QTest::newRow("No drops the edits, each scheme keeps its own colours")
        << Answer::No << false << QString("Day") << QString("16777215");
    QTest::newRow("Cancel keeps the old screen on its scheme with the edits")
        << Answer::Cancel << true << QString("Night") << QString("16777215");
}

// The question about unsaved colours comes before the switch, so whatever the
// answer the new scheme's layout file is never written with the old one's edits.
void TestColorsScreen::schemeChoiceWithUnsavedColours()
{
    QFETCH(Answer, answer);
    QFETCH(bool, sameScreen);
    QFETCH(QString, scheme);
    ColorsHome home;
    // The switch goes to Day at 800x480, so this is the file that would suffer if the edits made
    // in Night were saved after the change of scheme. It must be the same, byte for byte, for each
    // of the three answers.
    const QByteArray dayFile = home.read("Skins/Day/800x480/Day.Ini");
    Opened o(home);
    QTest::mouseClick(o.palette(), Qt::LeftButton, {}, kTopRight);
    home.prompter.answers.push_back(answer);
    auto *resolutions = o.get<QComboBox>("cmbAvailDisplay");
    resolutions->setCurrentIndex(1);
    emit resolutions->activated(1);
    auto *schemes = o.get<QComboBox>("cboSkinSchemes");
    schemes->setCurrentIndex(0); // Day, at 800x480
    emit schemes->activated(0);

    QCOMPARE(home.prompter.shown.size(), 1);
    QCOMPARE(home.prompter.shown[0].text, QString("Save changes before exiting?"));
    QCOMPARE(home.app.state.skin.SkinScheme, scheme);
    // Memory and Local.Ini must agree also after Cancel, otherwise the next start would come up in
    // the scheme that was refused.
    QCOMPARE(localValue(home, "Skins", "SkinScheme"), scheme);
    QTEST(colorsValue(home, "LabelForeColor", "Night"), "nightLabel");
    QCOMPARE(home.read("Skins/Day/800x480/Day.Ini"), dayFile);
    const QString resolution = sameScreen ? "500x300" : "800x480";
    QCOMPARE(home.app.state.skin.FormResolution, resolution);
    // Compares two truth values: after Cancel the visible screen must be the first one, and after
    // Yes or No it must be a different one.
    QCOMPARE(o.current() == o.screen.data(), sameScreen);
    QVERIFY(o.current());
    QCOMPARE(o.current()->ColorTarget(), QString("SkinSchemes"));
    QCOMPARE(o.mainMenuShown, sameScreen ? 0 : 1);
    if (sameScreen) {
        // Nothing switched: the edits wait on the samples, the list shows the scheme in use.
        QVERIFY(o.screen->UnsavedChanges());
        QCOMPARE(fore(o.get("lblLabelColor")), ColorsHome::kTopRight);
        // The list had been moved to 800x480 and to Day before the question was asked, so Cancel
        // has to put the selection back, not just skip the switch.
        QCOMPARE(schemes->currentText(), QString("Night"));
        QCOMPARE(o.screen->Tag2(), resolution);
        QCOMPARE(o.screen->size(), QSize(500, 300));
    } else {
        // A switch after the answer is a close without unsaved colours: the
        // resolution is stored with the scheme, and the new screen shows Day's colours.
        QCOMPARE(localValue(home, "Skins", "Form Resolution"), resolution);
        QCOMPARE(fore(o.current()->control("lblLabelColor")), QColor(255, 255, 255));
    }
}

void TestColorsScreen::schemePickedInTheOpenListKeepsTheProgramRunning_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("no colour changes") << false << Answer::No;
    QTest::newRow("unsaved colours answered No") << true << Answer::No;
    QTest::newRow("unsaved colours answered Yes") << true << Answer::Yes;
}

// The choice closes and reopens the screen from inside the list's own
// selection: the old screen and its list must outlive that signal, also when
// the closing question and the events let through run event loops meanwhile.
void TestColorsScreen::schemePickedInTheOpenListKeepsTheProgramRunning()
{
    QFETCH(bool, unsaved);
    QFETCH(Answer, answer);
    ColorsHome home;
    // Makes the program's yields handle real events, so that work put off by the switch can run in
    // the middle of it. Set before the screen opens, like the prompter below.
    home.wire(home.app, {.yield = ColorsHome::Yield::RunEvents});
    // Declared before Opened, so it is still there while the screen that may ask it is being
    // destroyed.
    ModalPrompter prompter(answer);
    home.app.prompter = &prompter; // answers by running an event loop, as a real box does
    Opened o(home);
    if (unsaved)
        QTest::mouseClick(o.palette(), Qt::LeftButton, {}, kTopRight);

    auto *schemes = o.get<QComboBox>("cboSkinSchemes");
    const int day = schemes->findText("Day");
    QVERIFY(day >= 0);
    // Watches the list of the first screen, to tell when it is really deleted.
    QPointer<QComboBox> list(schemes);
    // The other scheme tests send activated themselves. Here the choice is clicked in the open
    // popup, so the switch runs while the list and its popup are still in the middle of handling
    // the mouse.
    schemes->showPopup();
    QAbstractItemView *view = schemes->view();
    // The popup needs to be on screen before the position of an entry in it can be relied on.
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QRect item = view->visualRect(view->model()->index(day, 0));
    // Item views receive mouse events on their viewport, and visualRect is given in its
    // coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());

    QCOMPARE(prompter.asked, unsaved ? 1 : 0);
    QCOMPARE(home.app.state.skin.SkinScheme, QString("Day"));
    frmColors *now = o.current();
    QVERIFY(now);
    // The first screen may still be alive at this moment; what counts is that the visible screen
    // is another one.
    QVERIFY(now != o.screen.data());
    QCOMPARE(now->ColorTarget(), QString("SkinSchemes"));
    // The replaced screen goes once control is back in the event loop.
    QTRY_VERIFY(list.isNull());
}

void TestColorsScreen::resolutionWithoutListKeepsSchemesAndListComesBack()
{
    ColorsHome home;
    home.write("DisplayList.ini", "500x300\r\n1024x768\r\n800x480\r\n");
    // 500x300 is the resolution in use, so the screen opens without a scheme list and the
    // disabled, empty state is the starting point.
    home.remove("Skins/500x300List.ini");
    Opened o(home);
    auto *resolutions = o.get<QComboBox>("cmbAvailDisplay");
    auto *schemes = o.get<QComboBox>("cboSkinSchemes");
    QVERIFY(!schemes->isEnabled());
    QCOMPARE(schemes->count(), 0);

    resolutions->setCurrentIndex(2); // 800x480 has a list: offered and usable again
    emit resolutions->activated(2);
    QVERIFY(schemes->isEnabled());
    QCOMPARE(schemes->count(), 2);
    resolutions->setCurrentIndex(1); // 1024x768 has none: the list stays
    emit resolutions->activated(1);
    // The two entries are still those of 800x480. A resolution without a list neither empties nor
    // disables what was offered before.
    QCOMPARE(schemes->count(), 2);
}

void TestColorsScreen::solidColourToggle()
{
    ColorsHome home;
    Opened o(home);
    auto *label = o.get<ui::SkinLabel>("lblHideSolidColors");
    // The text at opening differs in case and wording from the "Show Solid Colors" set after the
    // square has been hidden again, so the two checks cannot share one string.
    QCOMPARE(label->text(), QString("SHOW SOLID COLOR"));
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(o.screen->solidColorsShown());
    QCOMPARE(label->text(), QString("Hide Solid Colors"));
    QVERIFY(o.get("picColorsSquare")->isVisible());
    // The picture and the label work the same switch: one shows the square, the other hides it.
    QTest::mouseClick(o.get("imgShowHideSolidColors"), Qt::LeftButton);
    QCOMPARE(label->text(), QString("Show Solid Colors"));
    QVERIFY(!o.get("picColorsSquare")->isVisible());
}

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestColorsScreen)
#include "tst_screen.moc"
