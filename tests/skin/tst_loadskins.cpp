/*
 * Runs SkinsAndColors::LoadSkins on a small screen and checks what reaches its controls, the
 * messages shown, the error log and the skin settings. Each test writes a scheme into its own
 * SkinHome, selects it together with a previous scheme, and loads it into a ChromeScreen. Pictures
 * are recognised by the colour at their centre. A failed load switches to the previous scheme and
 * tries once more, and a second failure ends it; a bad scheme that is also its own predecessor
 * therefore gives two messages and two log entries.
 */
#include "BarGauge.h"
#include "BuiltInPictures.h"
#include "ImageBox.h"
#include "SkinFixture.h"
#include "SkinLabel.h"
#include "SkinsAndColors.h"

#include <QBuffer>
#include <QtTest>

#include <sys/stat.h>

using namespace vortana;
using test::SkinHome;

namespace {

// A main screen with the chrome, a few tagged pictures and a gauge.
class ChromeScreen : public ui::Screen
{
public:
    explicit ChromeScreen(AppContext &app, bool withRestore = false) : ui::Screen(app, Unit::Twips)
    {
        // The last argument is the tag that decides which picture a control gets. The caption
        // starts at 510 / 15 = 34 and 330 / 15 = 22, the place chromeKeys expects when the file's
        // keys are not used.
        caption = addControl(new ui::SkinLabel("TITLE"), "lblCaption", -1, "TitleColor");
        placeTwips(caption, 510, 330);
        close = addControl(new ui::ImageBox, "imgClose", -1, "Close");
        placeTwips(close, 8670, 900);
        minimize = addControl(new ui::ImageBox, "imgMinimize", -1, "Minimize");
        placeTwips(minimize, 8400, 900);
        // Without this box restore stays null; chromeKeys loads both kinds of screen, and Restore
        // keys must raise no message where there is nothing to move.
        if (withRestore)
            restore = addControl(new ui::ImageBox, "imgRestore", -1, "Restore");
        button = addControl(new ui::ImageBox, "imgButtons", 0, "Button");
        button->setStretch(true);
        // The lower case tags here and on plainGauge must not be taken for Button or ProgressBar,
        // so these two controls are expected to stay without a picture.
        lowerButton = addControl(new ui::ImageBox, "imgOther", -1, "button");
        maximize = addControl(new ui::ImageBox, "imgMax", -1, "Maximize");
        gauge = addControl(new ui::BarGauge, "ProgressBar1", -1, "ProgressBar");
        plainGauge = addControl(new ui::BarGauge, "ProgressBar2", -1, "progressbar");
        // LayoutPass writes this tag on the screens it fills; no pass runs here, so it is set by
        // hand.
        setTag2("500x300");
    }

    ui::SkinLabel *caption;
    ui::ImageBox *close, *minimize, *restore = nullptr, *button, *lowerButton, *maximize;
    ui::BarGauge *gauge, *plainGauge;
};

// In pixels the caption goes to 100, 10 and the close box to 470, 4. There are no Minimize keys,
// so that box is expected to stay at 8400 / 15 = 560 and 900 / 15 = 60.
const QByteArray kChromeIni = "[500x300]\r\nCaptionLeft=1500\r\nCaptionTop=150\r\n"
                              "CloseLeft=7050\r\nCloseTop=60\r\n";

} // namespace

class TestLoadSkins : public QObject
{
    Q_OBJECT

private slots:
    void skinsOffChangesNothing()
    {
        SkinHome home;
        home.writeScheme("Blue", "500x300", kChromeIni);
        home.use("Blue", "Blue");
        // Set after use() and with a complete scheme in place, so that this switch alone accounts
        // for nothing being loaded.
        home.app.state.skin.UseSkins = false;
        ChromeScreen screen(home.app);
        const QPoint captionAt = screen.caption->pos();
        SkinsAndColors::LoadSkins(home.app, screen, true);
        QVERIFY(screen.backgroundPicture().isNull());
        QVERIFY(screen.button->picture().isNull());
        QCOMPARE(screen.imgSkins(0)->picture().size(), QSize(95, 23));
        QCOMPARE(screen.caption->pos(), captionAt);
        QVERIFY(home.prompter.shown.isEmpty());
    }

    void completeSchemeReachesTaggedControls()
    {
        SkinHome home;
        home.writeScheme("Blue", "500x300", kChromeIni);
        home.use("Blue", "Blue");
        ChromeScreen screen(home.app);
        SkinsAndColors::LoadSkins(home.app, screen, true);

        QVERIFY(home.prompter.shown.isEmpty());
        QVERIFY(!home.app.state.skin.ColorsChanged);
        // Each slot gets the picture of its own file. The tagged controls checked below show the
        // same colours: Button that of slot 0, Close of slot 4, Minimize of slot 6 and Maximize of
        // slot 10.
        for (int slot = 0; slot < 12; ++slot)
            QVERIFY2(test::SameColor(test::CentreColor(screen.imgSkins(slot)->picture()),
                                     SkinHome::slotColor(slot)),
                     qPrintable(QString::number(slot)));
        QVERIFY(test::SameColor(test::CentreColor(screen.backgroundPicture()),
                                SkinHome::backgroundColor()));
        QVERIFY(
            test::SameColor(test::CentreColor(screen.button->picture()), SkinHome::slotColor(0)));
        QVERIFY(
            test::SameColor(test::CentreColor(screen.close->picture()), SkinHome::slotColor(4)));
        QVERIFY(
            test::SameColor(test::CentreColor(screen.minimize->picture()), SkinHome::slotColor(6)));
        QVERIFY(test::SameColor(test::CentreColor(screen.maximize->picture()),
                                SkinHome::slotColor(10)));
        // Tags are exact, letter case included.
        QVERIFY(screen.lowerButton->picture().isNull());
        QVERIFY(
            test::SameColor(test::CentreColor(screen.gauge->barPicture()), SkinHome::gaugeColor()));
        QVERIFY(screen.plainGauge->barPicture().isNull());
        // Chrome boxes take their picture's size; positions come from the chrome keys.
        QCOMPARE(screen.close->size(), QSize(20, 10));
        QCOMPARE(screen.caption->pos(), QPoint(100, 10));
        QCOMPARE(screen.close->pos(), QPoint(470, 4));
        QCOMPARE(screen.minimize->pos(), QPoint(560, 60));
    }

    void chromeKeys_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QPoint>("caption");
        const QPoint design(34, 22);
        // The leading number counts: 120 / 15 = 8 and 45 / 15 = 3.
        QTest::newRow("left followed by letters")
            << QByteArray("CaptionLeft=120abc\r\nCaptionTop=45\r\n") << QPoint(8, 3);
        // A left of 0 counts as no place at all, and the top beside it is ignored, so the caption
        // stays put. A missing left, or one out of range, ends the same way.
        QTest::newRow("left 0 with a top")
            << QByteArray("CaptionLeft=0\r\nCaptionTop=45\r\n") << design;
        QTest::newRow("left missing with a top") << QByteArray("CaptionTop=45\r\n") << design;
        // The top has no such rule: missing, unreadable or out of range, it becomes 0 and the
        // caption still moves to 150 / 15 = 10 from the left.
        QTest::newRow("top missing") << QByteArray("CaptionLeft=150\r\n") << QPoint(10, 0);
        QTest::newRow("top of letters")
            << QByteArray("CaptionLeft=150\r\nCaptionTop=abc\r\n") << QPoint(10, 0);
        QTest::newRow("left beyond the toolkit")
            << QByteArray("CaptionLeft=1e12\r\nCaptionTop=45\r\n") << design;
        QTest::newRow("top beyond the toolkit")
            << QByteArray("CaptionLeft=150\r\nCaptionTop=-9e99\r\n") << QPoint(10, 0);
        QTest::newRow("key names in another case")
            << QByteArray("captionleft=150\r\nCAPTIONTOP=30\r\n") << QPoint(10, 2);
    }
    void chromeKeys()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QPoint, caption);
        SkinHome home;
        // The Restore keys are in the file for both screens below, and 300 / 15 = 20 is where the
        // optional box has to end up.
        home.writeScheme("Blue", "500x300",
                         "[500x300]\r\n" + keys + "RestoreLeft=300\r\nRestoreTop=300\r\n");
        home.use("Blue", "Blue");
        ChromeScreen screen(home.app);
        SkinsAndColors::LoadSkins(home.app, screen, true);
        QCOMPARE(screen.caption->pos(), caption);
        QVERIFY(home.prompter.shown.isEmpty());

        ChromeScreen withRestore(home.app, true);
        SkinsAndColors::LoadSkins(home.app, withRestore, true);
        QCOMPARE(withRestore.restore->pos(), QPoint(20, 20));
    }

    void fallBackToPreviousScheme()
    {
        SkinHome home;
        // The last argument picks another set of colours, so that a picture from Good can be told
        // apart with slotColor(0, 1).
        home.writeScheme("Good", "500x300", kChromeIni, {}, 1);
        home.writeScheme("Broken", "800x480"); // no 500x300 folder
        home.use("Broken", "Good");
        ChromeScreen screen(home.app);
        SkinsAndColors::LoadSkins(home.app, screen, true);

        QCOMPARE(home.prompter.shown.size(), 1);
        QCOMPARE(home.prompter.shown[0].text,
                 QStringLiteral("Unable to load this skin. Reverting back to the previous skin."));
        QCOMPARE(home.prompter.shown[0].style, 64);
        QCOMPARE(home.app.state.skin.SkinScheme, QStringLiteral("Good"));
        // Raised when the fallback succeeds; a plain load and a load that fails twice both leave
        // it false.
        QVERIFY(home.app.state.skin.ColorsChanged);
        QVERIFY(test::SameColor(test::CentreColor(screen.button->picture()),
                                SkinHome::slotColor(0, 1)));
        QCOMPARE(screen.caption->pos(), QPoint(100, 10));
        QVERIFY(home.errorLog().startsWith("SkinsAndColorsLoadSkinsError"));
    }

    // The background alone missing: slot pictures are already placed when
    // the first failure reports, and the retry meets the same failure.
    void secondFailureReportsAndGivesUp()
    {
        SkinHome home;
        // The list names files to leave out. The scheme is its own predecessor, so the retry reads
        // the same folder.
        home.writeScheme("Broken", "500x300", kChromeIni, {"500x300.jpg"}, 2);
        home.use("Broken", "Broken");
        ChromeScreen screen(home.app);
        SkinsAndColors::LoadSkins(home.app, screen, true);

        QCOMPARE(home.prompter.shown.size(), 2);
        // The first message has style 64 and goes with the retry; the second has style 16 and
        // carries the error's text and number.
        QCOMPARE(home.prompter.shown[0].style, 64);
        QCOMPARE(home.prompter.shown[1].style, 16);
        QCOMPARE(home.prompter.shown[1].title, QStringLiteral("Error..."));
        QVERIFY(home.prompter.shown[1].text.contains("File not found"));
        QVERIFY(home.prompter.shown[1].text.contains("Error Number: 53"));
        QVERIFY(!home.app.state.skin.ColorsChanged);
        // Slot pictures placed before the failure are kept; nothing is taken back.
        QVERIFY(test::SameColor(test::CentreColor(screen.imgSkins(1)->picture()),
                                SkinHome::slotColor(1, 2)));
        QVERIFY(screen.backgroundPicture().isNull());
        // One entry per attempt: the routine's name run straight into the message, then the number
        // and a blank before the line end.
        QCOMPARE(home.errorLog(),
                 QStringLiteral("SkinsAndColorsLoadSkinsErrorFile not found 53 \r\n"
                                "SkinsAndColorsLoadSkinsErrorFile not found 53 \r\n"));
    }

    void badSchemes_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QByteArray>("picture"); // bytes for ButtonUP.Jpg, empty keeps it
        // Blue itself is written complete for each row, so what fails is the scheme name, the
        // resolution or the replaced picture.
        QTest::newRow("scheme name with ..") << "../Blue"
                                             << "500x300" << QByteArray();
        QTest::newRow("resolution with a separator") << "Blue"
                                                     << "500x300/.." << QByteArray();
        QTest::newRow("empty scheme") << ""
                                      << "500x300" << QByteArray();
        // The length 9 is two raw bytes and seven letters. The g after \xd8 is no hex digit and so
        // ends the escape; a letter from a to f there would be swallowed by it.
        QTest::newRow("picture of garbage") << "Blue"
                                            << "500x300" << QByteArray("\xff\xd8garbage", 9);
        QTest::newRow("picture too big to hold")
            << "Blue"
            << "500x300"
            << QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200010000000100000806000000");
    }
    void badSchemes()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, resolution);
        QFETCH(QByteArray, picture);
        SkinHome home;
        home.writeScheme("Blue", "500x300", kChromeIni);
        if (!picture.isEmpty())
            home.write("Skins/Blue/500x300/ButtonUP.Jpg", picture);
        // The same name twice makes the fallback meet the bad value again, hence the two messages
        // below.
        home.use(scheme, scheme, resolution);
        ChromeScreen screen(home.app);
        SkinsAndColors::LoadSkins(home.app, screen, true);
        QCOMPARE(home.prompter.shown.size(), 2);
        QVERIFY(screen.backgroundPicture().isNull());
    }

    // Only JPEG is a skin picture: an SVG named ".jpg" could draw any file of
    // the machine through an image reference. A named pipe is a missing file.
    void picturesThatAreNotJpeg_data()
    {
        QTest::addColumn<QByteArray>("picture"); // "-": a named pipe
        QTest::addColumn<QString>("logged");
        QPixmap png(50, 30);
        png.fill(Qt::red);
        QByteArray pngBytes;
        QBuffer buffer(&pngBytes);
        buffer.open(QIODevice::WriteOnly);
        png.save(&buffer, "PNG");
        QTest::newRow("SVG named .jpg")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='50' height='30'>"
                          "<rect width='50' height='30' fill='red'/></svg>")
            << "SkinsAndColorsLoadSkinsErrorInvalid picture 481 \r\n";
        QTest::newRow("PNG named .jpg")
            << pngBytes << "SkinsAndColorsLoadSkinsErrorInvalid picture 481 \r\n";
        QTest::newRow("named pipe")
            << QByteArray("-") << "SkinsAndColorsLoadSkinsErrorFile not found 53 \r\n";
    }
    void picturesThatAreNotJpeg()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QString, logged);
        SkinHome home;
        // The background is left out at first because mkfifo fails when the path already exists.
        home.writeScheme("Blue", "500x300", kChromeIni, {"500x300.jpg"});
        const QString path = home.dir.filePath("Skins/Blue/500x300/500x300.jpg");
        // With no writer at the other end, a plain open of the pipe for reading would block, so
        // this case also shows that the load comes back.
        if (picture == "-")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else
            home.write("Skins/Blue/500x300/500x300.jpg", picture);
        home.use("Blue", "Blue");
        ChromeScreen screen(home.app);
        SkinsAndColors::LoadSkins(home.app, screen, true);
        QCOMPARE(home.prompter.shown.size(), 2);
        QVERIFY(screen.backgroundPicture().isNull());
        // Both attempts log the same line: 481 for contents that are no JPEG, 53 for the pipe.
        QCOMPARE(home.errorLog(), logged + logged);
    }

    void fileNamesInAnotherCase()
    {
        SkinHome home;
        home.writeScheme("blue", "500x300", kChromeIni);
        QDir folder(home.dir.filePath("Skins/blue/500x300"));
        for (const QString &name : folder.entryList(QDir::Files))
            folder.rename(name, name.toLower());
        // The folder is blue and its files are in lower case, while the setting says Blue. On a
        // file system that tells case apart, an exact lookup would find neither.
        home.use("Blue", "Blue");
        ChromeScreen screen(home.app);
        SkinsAndColors::LoadSkins(home.app, screen, true);
        QVERIFY(home.prompter.shown.isEmpty());
        QVERIFY(
            test::SameColor(test::CentreColor(screen.button->picture()), SkinHome::slotColor(0)));
        QCOMPARE(screen.caption->pos(), QPoint(100, 10));
    }
};

QTEST_MAIN(TestLoadSkins)
#include "tst_loadskins.moc"
