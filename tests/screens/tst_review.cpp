// The drive review on real widgets: DATA 2 and its key, the list of a home's
// logs, a drive played on the engine data screen, its graph and summary, and a
// wire capture replayed through the program's decoders. No channel is made.
#include "ScreenRig.h"

#include "BarGauge.h"
#include "DriveGraph.h"
#include "Playback.h"
#include "ReviewLayout.h"
#include "ReviewPlayer.h"
#include "SeekBar.h"
#include "SkinLabel.h"
#include "frmEngine.h"
#include "frmMenu.h"
#include "frmReview.h"

#include <QFile>
#include <QListWidget>
#include <QPaintEvent>
#include <QTextEdit>
#include <QtTest>
#include <cmath>

using namespace vortana;
using namespace vortana::test;
using namespace vortana::screens;

namespace {

const QString kFixture = QStringLiteral(VORTANA_FIXTURES "/short-drive.csv");

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray fixture()
{
    QFile file(kFixture);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A home with the shipped skins and Local.Ini (the review on), and two drives:
// the fixture, and an older, shorter log without a start line.
void layOutHome(ScreenRig &rig)
{
    QVERIFY(rig.home.writeShipped(assets::HomePart::Skins | assets::HomePart::LocalIni));
    QVERIFY(rig.useSkin(QStringLiteral("Night"), QStringLiteral("500x300")));
    rig.app.state.skin.LocalIniPath = rig.localIni();
    write(rig.home.path(QStringLiteral("Logs/2026-12-31_09-50-12.csv")), fixture());
    write(rig.home.path(QStringLiteral("Logs/2026-12-30_17-02-11.csv")),
          "seconds,RPM [rpm],SPEED [MPH]\n0.022,750,0\n61.5,900,31\n");
    write(rig.home.path(QStringLiteral("Logs/notes.csv")), "not a drive\n");
}

// The review of that home, shown; it deletes itself when closed.
QPointer<frmReview> openReview(ScreenRig &rig)
{
    auto *review = new frmReview(rig.app);
    review->Load();
    review->show();
    return review;
}

// The contrast of two colours as WCAG 2 defines it.
double contrast(const QColor &a, const QColor &b)
{
    const auto lum = [](const QColor &c) {
        const auto channel = [](double v) {
            v /= 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A widget's paints, and the region of the last.
struct PaintWatch : QObject
{
    int paints = 0;
    QRegion last;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            last = static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

QString gaugeText(frmEngine &engine, int gauge)
{
    return engine.ProgressBar(gauge)->Text();
}

} // namespace

class TestReview : public QObject
{
    Q_OBJECT
private slots:
    void playbackKeepsTheDrivesPace();
    void data2FollowsTheKey_data();
    void data2FollowsTheKey();
    void listsTheDrivesNewestFirst();
    void eventCapturesAreListedPlayedAndGraphed();
    void keptListingsListAtOnce_data();
    void keptListingsListAtOnce();
    void aChosenDrivePlaysOnTheGauges();
    void graphAndSummaryAgreeWithTheLog();
    void aCaptureReplaysThroughTheDecoders();
    void theSummaryGivesTheGpsDistance();
    void seekBarTimeReadsOverAnyPartOfTheTrack_data();
    void seekBarTimeReadsOverAnyPartOfTheTrack();
    void seekBarRepaintsOnlyWhatMoves();
    void withoutItsKeysTheScreenStandsAsTheDefaultSkinShowsIt();
};

void TestReview::playbackKeepsTheDrivesPace()
{
    QList<qsizetype> shown;
    Playback playback({0.0, 0.5, 1.0, 1.5, 2.0}, [&](qsizetype i) { shown << i; });
    playback.seek(playback.start());
    QCOMPARE(shown, (QList<qsizetype>{0}));
    playback.play();
    QVERIFY(playback.playing());
    playback.advance(0.6); // x1: 0.6 s of the drive
    QCOMPARE(playback.shown(), 1);
    playback.setSpeed(16);
    playback.advance(0.05); // x16: 0.8 s more
    QCOMPARE(playback.shown(), 2);
    playback.pause();
    QVERIFY(!playback.playing());
    playback.seekFraction(0.76); // 1.52 s
    QCOMPARE(playback.shown(), 3);
    playback.play();
    playback.advance(10); // past the end: held there, and stopped
    QCOMPARE(playback.shown(), 4);
    QCOMPARE(playback.position(), 2.0);
    QVERIFY(!playback.playing());
    QCOMPARE(shown, (QList<qsizetype>{0, 1, 2, 3, 4})); // each sample once, in order
    playback.setSpeed(3);                               // no such speed
    QCOMPARE(playback.speed(), 16);
    playback.nextSpeed();
    QCOMPARE(playback.speed(), 1);
}

void TestReview::data2FollowsTheKey_data()
{
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<bool>("review");
    QTest::newRow("a Local.Ini without the key keeps the placeholder") << QString() << false;
    QTest::newRow("Enabled=False keeps the placeholder") << "False" << false;
    QTest::newRow("Enabled=True opens the review") << "True" << true;
}

void TestReview::data2FollowsTheKey()
{
    QFETCH(QString, enabled);
    QFETCH(bool, review);
    ScreenRig rig;
    rig.setLocal(QStringLiteral("Skins"), QStringLiteral("UseSkins"), QStringLiteral("False"));
    if (!enabled.isEmpty())
        rig.setLocal(QStringLiteral("Review"), QStringLiteral("Enabled"), enabled);
    rig.app.state.link.LinkActive = true;
    frmMenu menu(rig.app, rig.services(), {});
    menu.setAttribute(Qt::WA_DeleteOnClose, false);
    menu.Load();
    menu.show();
    const qsizetype linksBefore = rig.links.size();
    ClickButton(menu, 1);
    QCOMPARE(bool(menu.reviewScreen()), review);
    QCOMPARE(rig.messages, review ? QStringList{} : QStringList{"NOT IMPLEMENTED AT THIS TIME"});
    QCOMPARE(menu.isVisible(), !review);
    if (review) {
        ClickButton(*menu.reviewScreen(), 3); // CLOSE: back to the data menu
        QTRY_VERIFY(menu.isVisible());
    }
    // The review made no channel and sent nothing on the menu's.
    QCOMPARE(rig.links.size(), linksBefore);
    for (const auto &link : std::as_const(rig.links))
        QVERIFY(!link || link->written().isEmpty());
}

void TestReview::listsTheDrivesNewestFirst()
{
    ScreenRig rig;
    layOutHome(rig);
    QPointer<frmReview> open = openReview(rig);
    frmReview &review = *open;
    QCOMPARE(review.drives().size(), 2); // notes.csv is no drive log
    QCOMPARE(review.lstDrives()->count(), 2);
    // Listed at once by their starts; their lengths and speeds follow.
    QTRY_COMPARE(review.lstDrives()->item(0)->text(),
                 QStringLiteral("2026-12-31 08:50 UTC   2 s   TOP 80 KPH"));
    QTRY_COMPARE(review.lstDrives()->item(1)->text(),
                 QStringLiteral("2026-12-30_17-02-11   1 min 01 s   TOP 31 MPH"));
    QCOMPARE(review.chosen(), 0);
    // A tap chooses.
    const QRect second = review.lstDrives()->visualItemRect(review.lstDrives()->item(1));
    QTest::mouseClick(review.lstDrives()->viewport(), Qt::LeftButton, {}, second.center());
    QTRY_COMPARE(review.chosen(), 1);
    delete open.data();
}

void TestReview::eventCapturesAreListedPlayedAndGraphed()
{
    ScreenRig rig;
    layOutHome(rig);
    write(rig.home.path(QStringLiteral("Logs/Events/2026-12-31_09-10-00_coolant-critical.csv")),
          "# vortana drive log, started 2026-12-31 08:10:00 UTC\n"
          "seconds,RPM [rpm],COOLANT [C],events\n"
          "0.000,800,90,\n30.000,800,111,COOLANT critical start\n40.000,800,95,"
          "COOLANT critical end\n");
    QPointer<frmReview> open = openReview(rig);
    frmReview &review = *open;
    // Among the drives by its start, marked with its trigger (at once, before
    // its listing is known).
    QCOMPARE(review.lstDrives()->count(), 3);
    QVERIFY(review.lstDrives()->item(1)->text().startsWith(
        QStringLiteral("2026-12-31 08:10 UTC   EVENT COOLANT CRITICAL")));
    QTRY_COMPARE(review.lstDrives()->item(0)->text(),
                 QStringLiteral("2026-12-31 08:50 UTC   2 s   TOP 80 KPH"));
    QTRY_COMPARE(review.lstDrives()->item(1)->text(),
                 QStringLiteral("2026-12-31 08:10 UTC   EVENT COOLANT CRITICAL   40 s"));
    QTRY_COMPARE(review.lstDrives()->item(2)->text(),
                 QStringLiteral("2026-12-30_17-02-11   1 min 01 s   TOP 31 MPH"));

    review.lstDrives()->setCurrentRow(1);
    ClickButton(review, 1); // GRAPH
    QVERIFY(review.record());
    QCOMPARE(review.record()->rowCount(), 3);
    QCOMPARE(review.record()->events.size(), 2);
    ClickButton(review, 1); // back to the LIST
    ClickButton(review, 0); // PLAY
    QPointer<frmEngine> engine = review.playing();
    QVERIFY(engine);
    QCOMPARE(engine->lblCaption()->text(), QStringLiteral("REVIEW - 2026-12-31 08:10 UTC"));
    QCOMPARE(gaugeText(*engine, 12), QStringLiteral("90"));
    engine->close();
    delete open.data();
}

void TestReview::keptListingsListAtOnce_data()
{
    QTest::addColumn<QByteArray>("change"); // to the listing or the log, after the first opening
    QTest::addColumn<QString>("first");     // the newest row as the second opening shows it
    QTest::newRow("kept: the log is not read") << QByteArray("listing length") << "1 h 02 min";
    QTest::newRow("the log grew: listed again") << QByteArray("log grows") << "";
    QTest::newRow("a damaged listing is made again") << QByteArray("listing damaged") << "";
    QTest::newRow("a listing of another log is made again") << QByteArray("listing moved") << "";
}

// A drive's listing is kept beside its log, so the next opening lists the
// drive without reading the log; a listing of another state of the log, or
// none readable, is made again from the log.
void TestReview::keptListingsListAtOnce()
{
    QFETCH(QByteArray, change);
    QFETCH(QString, first);
    ScreenRig rig;
    layOutHome(rig);
    const QString log = rig.home.path(QStringLiteral("Logs/2026-12-31_09-50-12.csv"));
    const QString listing = rig.home.path(QStringLiteral("Logs/2026-12-31_09-50-12.summary"));
    const QString rowText = QStringLiteral("2026-12-31 08:50 UTC   2 s   TOP 80 KPH");
    {
        QPointer<frmReview> review = openReview(rig);
        QTRY_COMPARE(review->lstDrives()->item(0)->text(), rowText);
        QTRY_VERIFY(QFile::exists(listing));
        delete review.data();
    }
    QFile file(listing);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray kept = file.readAll();
    QString expected = rowText;
    if (change == "listing length") {
        kept.replace("\nlength 2", "\nlength 3725");
        expected = QStringLiteral("2026-12-31 08:50 UTC   1 h 02 min   TOP 80 KPH");
    } else if (change == "listing damaged") {
        kept = kept.left(kept.size() / 2) + "\x01\xff";
    } else if (change == "listing moved") {
        kept.replace("\nlog ", "\nlog 1");
    }
    file.resize(0);
    file.write(kept);
    file.close();
    if (change == "log grows") {
        QFile grown(log);
        QVERIFY(grown.open(QIODevice::Append));
        const QList<QByteArray> lines = fixture().trimmed().split('\n');
        QByteArray last = lines.last();
        last.replace(0, last.indexOf(','), "65.0");
        grown.write(last + '\n');
        grown.close();
        expected = QStringLiteral("2026-12-31 08:50 UTC   1 min 05 s   TOP 80 KPH");
    }

    QPointer<frmReview> review = openReview(rig);
    QListWidget *list = review->lstDrives();
    if (!first.isEmpty()) {
        QVERIFY2(list->item(0)->text().contains(first), qPrintable(list->item(0)->text()));
    } else {
        QCOMPARE(list->item(0)->text(), QStringLiteral("2026-12-31 08:50 UTC"));
    }
    QTRY_COMPARE(list->item(0)->text(), expected);
    QTRY_COMPARE(list->item(1)->text(),
                 QStringLiteral("2026-12-30_17-02-11   1 min 01 s   TOP 31 MPH"));
    delete review.data();
}

void TestReview::aChosenDrivePlaysOnTheGauges()
{
    ScreenRig rig;
    layOutHome(rig);
    QPointer<frmReview> review = openReview(rig);
    ClickButton(*review, 0);
    QPointer<frmEngine> engine = review->playing();
    QVERIFY(engine);
    QVERIFY(engine->isVisible());
    QVERIFY(!review->isVisible());
    QCOMPARE(engine->lblCaption()->text(), QStringLiteral("REVIEW - 2026-12-31 08:50 UTC"));
    QCOMPARE(engine->Label1(4)->text(), QStringLiteral("SPEED - KPH"));
    // Paused at the first row, as logged: rpm 750, 0 km/h, coolant 85, battery 14.08.
    QCOMPARE(gaugeText(*engine, 1), QStringLiteral("750"));
    QCOMPARE(gaugeText(*engine, 12), QStringLiteral("85"));
    QCOMPARE(gaugeText(*engine, 9), QStringLiteral("14.08"));
    QCOMPARE(engine->ProgressBar(9)->Value(), 1408);
    QCOMPARE(gaugeText(*engine, 6), QStringLiteral("N/A")); // not in the log
    auto *playback = engine->findChild<Playback *>();
    QVERIFY(playback && !playback->playing());

    ClickButton(*engine, 5); // PLAY
    QVERIFY(playback->playing());
    QCOMPARE(engine->playCaption()->text(), QStringLiteral("PAUSE"));
    playback->advance(1.1); // x1
    QCOMPARE(gaugeText(*engine, 1), QStringLiteral("3000"));
    QCOMPARE(gaugeText(*engine, 5), QStringLiteral("40"));
    ClickButton(*engine, 6);
    ClickButton(*engine, 6);
    QCOMPARE(engine->speedCaption()->text(), QStringLiteral("\u00D716"));
    playback->advance(0.05); // x16: 0.8 s, so 1.9 s: the row of 1.5 s
    QCOMPARE(gaugeText(*engine, 12), QStringLiteral("112"));
    QCOMPARE(gaugeText(*engine, 5), QStringLiteral("80"));
    ClickButton(*engine, 5); // PAUSE
    QVERIFY(!playback->playing());
    QCOMPARE(engine->playCaption()->text(), QStringLiteral("PLAY"));
    // The time goes on; a paused drive does not.
    QTest::qWait(3 * Playback::kTickMs);
    QCOMPARE(gaugeText(*engine, 12), QStringLiteral("112"));

    // A finger on the seek bar: a fifth of the way is 0.5 s, the second row,
    // whose empty A/F cell shows N/A.
    SeekBar *seek = engine->seekBar();
    QTest::mouseClick(seek, Qt::LeftButton, {}, QPoint(seek->width() / 5 + 1, seek->height() / 2));
    QCOMPARE(gaugeText(*engine, 1), QStringLiteral("1500"));
    QCOMPARE(gaugeText(*engine, 17), QStringLiteral("N/A"));
    QCOMPARE(seek->fraction(), playback->position() / 2.5);

    // Played on the real timer to its end at x16, then CLOSE brings the list back.
    playback->seek(2.0);
    playback->play();
    QTRY_VERIFY(!playback->playing());
    QCOMPARE(gaugeText(*engine, 1), QStringLiteral("800"));
    ClickButton(*engine, 4);
    QTRY_VERIFY(!engine);
    QVERIFY(review->isVisible());
    delete review.data();
}

void TestReview::graphAndSummaryAgreeWithTheLog()
{
    ScreenRig rig;
    layOutHome(rig);
    QPointer<frmReview> open = openReview(rig);
    frmReview &review = *open;
    ClickButton(review, 1);
    QCOMPARE(review.view(), frmReview::View::Graph);
    QVERIFY(review.picGraph()->isVisible() && !review.lstDrives()->isVisible());
    QCOMPARE(review.picGraph()->shownColumns(), (QList<int>{0, 1, 2, 3}));
    QTest::mouseClick(review.picGraph(), Qt::LeftButton); // a tap: the next gauges
    QCOMPARE(review.picGraph()->shownColumns(), (QList<int>{4}));

    // The shipped levels: coolant warns at 100 and is critical at 110; the
    // battery warns under 12.0 and over 14.8.
    const drivelog::DriveSummary &summary = review.summary();
    QCOMPARE(summary.length, 2.5);
    QCOMPARE(summary.topSpeed, std::optional(80.0));
    const drivelog::GaugeSummary &coolant = summary.gauges[2];
    QCOMPARE(coolant.lowest, 85.0);
    QCOMPARE(coolant.highest, 112.0);
    QCOMPARE(coolant.average, (85.0 + 90 + 100 + 112 + 105 + 95) / 6);
    QCOMPARE(coolant.overLevels.size(), 2);
    QCOMPARE(coolant.overLevels[0].seconds, 1.5);
    QCOMPARE(coolant.overLevels[1].seconds, 0.5);

    ClickButton(review, 2);
    QCOMPARE(review.view(), frmReview::View::Summary);
    const QString text = review.txtSummary()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("TOP SPEED 80 KPH")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("warning above 100: 1 s")));
    // The average in the gauge's own digits, with the log's unit alone in the caption.
    QVERIFY2(text.contains(QStringLiteral("RPM [rpm]\n750\n2675\n6000\n")), qPrintable(text));
    ClickButton(review, 2); // LIST
    QCOMPARE(review.view(), frmReview::View::List);
    QVERIFY(review.lstDrives()->isVisible());
    delete open.data();
}

void TestReview::aCaptureReplaysThroughTheDecoders()
{
    ScreenRig rig;
    rig.setLocal(QStringLiteral("frmMain"), QStringLiteral("TypeUnits"), QStringLiteral("2"));
    // Engine speed (two bytes), coolant and battery: 750 rpm, 85 C, 14.00 V, then
    // 3200 rpm, 95 C, 14.80 V.
    const QString path = rig.home.path(QStringLiteral("drive.txt"));
    write(path, "# vortana wire capture, started 2026-12-31 08:57:33 UTC\n"
                "0.000 > 5A 00 5A 01 5A 08 5A 0C F0\n"
                "0.010 < A5 00 A5 01 A5 08 A5 0C\n"
                "0.100 < FF 04 00 3C 87 AF\n"
                "0.122 < FF 04 00 50 8C B4\n"
                "0.144 < FF 04 01 00 91 B9\n");
    QPointer<frmEngine> engine = OpenCaptureReplay(rig.app, path);
    QVERIFY(engine);
    engine->show();
    QCOMPARE(engine->lblCaption()->text(), QStringLiteral("REVIEW - drive.txt"));
    // The units stored on the main menu: English.
    QCOMPARE(gaugeText(*engine, 1), QStringLiteral("750"));
    QCOMPARE(gaugeText(*engine, 12), QStringLiteral("185")); // 85 C
    QCOMPARE(gaugeText(*engine, 9), QStringLiteral("14.00"));
    QCOMPARE(engine->Label1(11)->text(), QStringLiteral("COOLANT - {F}"));
    engine->seekBar()->seekRequested(1.0);
    QCOMPARE(gaugeText(*engine, 1), QStringLiteral("3200"));
    QCOMPARE(gaugeText(*engine, 9), QStringLiteral("14.80"));
    engine->close();
    QTRY_VERIFY(!engine);

    QString error;
    write(path, "# vortana wire capture\n0.000 > FF\n");
    QVERIFY(!OpenCaptureReplay(rig.app, path, &error));
    QVERIFY2(error.contains(path), qPrintable(error));
}

void TestReview::theSummaryGivesTheGpsDistance()
{
    ScreenRig rig;
    layOutHome(rig);
    // The newest drive, north at 0.001 degree a second: 9 steps of 111.2 m.
    QByteArray log = "seconds,RPM [rpm],SPEED [KPH],LAT [deg],LON [deg],GPS SPEED [KPH],GPS FIX,"
                     "events\n";
    for (int i = 0; i < 10; ++i)
        log += QByteArray::number(i) + ".000,2000,400," +
               QByteArray::number(52.5 + i * 0.001, 'f', 7) + ",13.4000000,400.3,3,\n";
    log += "10.000,2000,0,,,,,\n"; // the fix lost: no step
    write(rig.home.path(QStringLiteral("Logs/2027-01-03_12-00-00.csv")), log);
    QPointer<frmReview> open = openReview(rig);
    frmReview &review = *open;
    ClickButton(review, 2);
    QCOMPARE(review.view(), frmReview::View::Summary);
    const QString text = review.txtSummary()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("GPS DISTANCE 1.0 km")), qPrintable(text));
    delete open.data();
}

void TestReview::seekBarTimeReadsOverAnyPartOfTheTrack_data()
{
    QTest::addColumn<QColor>("track");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QSize>("size");
    // The schemes' own (list back, title, label text), and colours between.
    QTest::newRow("Day, 500 x 300")
        << QColor(0xF3, 0xF5, 0xF9) << QColor(0x0B, 0x3C, 0x91) << QSize(169, 21);
    QTest::newRow("Night, 800 x 480")
        << QColor(40, 40, 44) << QColor(230, 150, 30) << QSize(268, 44);
    QTest::newRow("mid grey track")
        << QColor(119, 119, 119) << QColor(255, 255, 255) << QSize(169, 21);
    QTest::newRow("orange track") << QColor(255, 140, 0) << QColor(0, 0, 128) << QSize(268, 44);
}

// The time on its plate at 4.5 : 1 or better wherever the drive stands, and
// the marker above and below the plate, never across it.
void TestReview::seekBarTimeReadsOverAnyPartOfTheTrack()
{
    QFETCH(QColor, track);
    QFETCH(QColor, fill);
    QFETCH(QSize, size);
    const QColor marker(0, 255, 0); // found nowhere else
    SeekBar bar;
    bar.resize(size);
    bar.setColors(track, fill, marker);
    const QColor ink = SeekBar::inkOn(track);
    QVERIFY2(contrast(ink, track) >= 4.5, qPrintable(QString::number(contrast(ink, track))));
    for (int step = 0; step <= 40; ++step) {
        bar.setPosition(step * 15.0, 600.0);
        const QImage image = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect plate = bar.plateRect();
        QVERIFY(!plate.isEmpty());
        int inked = 0;
        for (int y = plate.top(); y <= plate.bottom(); ++y) {
            for (int x = plate.left(); x <= plate.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                QVERIFY2(pixel != marker,
                         qPrintable(QStringLiteral("marker at %1,%2").arg(x).arg(y)));
                inked += pixel == ink ? 1 : 0;
            }
        }
        QVERIFY(inked > 10); // the glyphs' cores in the ink itself
        // The marker shows above the plate.
        const QRect mark = bar.markerRect();
        QCOMPARE(image.pixelColor(mark.center().x(), 0), marker);
    }
}

// At x1 the time changes once a second and the fill by a pixel now and then:
// a change repaints that and nothing else.
void TestReview::seekBarRepaintsOnlyWhatMoves()
{
    QWidget window;
    window.resize(300, 60);
    auto *bar = new SeekBar(&window);
    bar->setGeometry(10, 10, 268, 44);
    PaintWatch watch;
    bar->installEventFilter(&watch);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bar->setPosition(100.0, 600.0);
    QCoreApplication::processEvents();
    const int before = watch.paints;
    bar->setPosition(100.04, 600.0); // neither the time nor a pixel of the fill moves
    bar->setPosition(100.5, 600.0);
    QCoreApplication::processEvents();
    QCOMPARE(watch.paints, before);
    bar->setPosition(101.0, 600.0); // "1:41": the plate alone
    QTRY_COMPARE(watch.paints, before + 1);
    QVERIFY(bar->plateRect().contains(watch.last.boundingRect()));
    bar->setPosition(103.5, 600.0); // a pixel of fill and the time
    QTRY_COMPARE(watch.paints, before + 2);
    // The plate and the stretch about the fill's end (at 46 of 268 pixels).
    QVERIFY((watch.last - QRegion(bar->plateRect()) - QRegion(QRect(36, 0, 20, 44))).isEmpty());
}

// A skin made before the screen has none of its keys: the screen keeps the places it
// starts from, and they are the ones the 500 x 300 default skin gives it, control by
// control, fonts too.
void TestReview::withoutItsKeysTheScreenStandsAsTheDefaultSkinShowsIt()
{
    ScreenRig rig;
    layOutHome(rig);
    const auto shown = [&rig] {
        frmReview review(rig.app);
        review.setAttribute(Qt::WA_DeleteOnClose, false);
        review.Load();
        return ControlPlaces(review);
    };
    const QStringList skinned = shown();
    QCOMPARE(skinned.filter(QStringLiteral("imgButtons(1) 141,263 104x23 ")).size(), 1);

    QCOMPARE(rig.dropSkinKeys(QStringLiteral("Night"), QStringLiteral("500x300"),
                              layoutkeys::kReviewLayout),
             int(layoutkeys::kReviewLayout.size()));
    QCOMPARE(shown(), skinned);
}

QTEST_MAIN(TestReview)
#include "tst_review.moc"
