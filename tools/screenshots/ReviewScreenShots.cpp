// Renders the drive review in every shipped scheme and resolution into PNG
// files: the list, a drive played at x1 and x16, paused, after a seek, the
// graph, the summary, and a wire capture replayed. Not a test.
#include "AppContext.h"
#include "DriveGraph.h"
#include "HomeWriter.h"
#include "ListFile.h"
#include "Playback.h"
#include "ReviewPlayer.h"
#include "SavePng.h"
#include "SeekBar.h"
#include "ShotStart.h"
#include "SkinsAndColors.h"
#include "TempHome.h"
#include "TestServices.h"
#include "frmEngine.h"
#include "frmReview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>
#include <cstdio>

using namespace vortana;
using namespace vortana::screens;

namespace {

// Ten minutes of a drive: away from the lights, up to speed, a hot climb with the
// coolant over its levels, and back down; one row every 22 ms as the stream gives.
// The start is the log's wall-clock start in UTC, "YYYY-MM-DD HH:MM:SS".
QByteArray drive(const char *start, double minutes, double topSpeed)
{
    QByteArray csv = QByteArray("# vortana drive log, started ") + start + " UTC\n";
    // The header names thirteen columns and each row below writes thirteen fields in the same
    // order, so a column added to one must be added to the other.
    csv += "seconds,RPM [rpm],MAF (LH) - (Volts) [V],TPS - (%) [V],SPEED [KPH],"
           "O2 (LH) - (Volts) [V],BATT - (Volts) [V],COOLANT [C],INTAKE [C],INJ (LH) [ms],"
           "TIMING [deg],A/F (LH) - (%) [%],events\n";
    // The minutes may be a fraction: the event capture passes 40.0 / 60 and gets 40 s, where 40 /
    // 60 in whole numbers would be 0 and leave a log without rows.
    const double length = minutes * 60;
    int coolantLevel = 0;
    for (double t = 0.022; t < length; t += 0.022) {
        // The phase stays above 0 and below 1, so the sine below is positive and its power of 0.6
        // is defined. The ripple scales the speed by 0.70 to 1.00, so it never passes topSpeed.
        const double phase = t / length;
        const double speed =
            topSpeed * std::pow(std::sin(M_PI * phase), 0.6) * (0.85 + 0.15 * std::sin(t / 9));
        const double rpm = 800 + speed * 38 + 400 * std::sin(t / 3);
        // A bell centred on 60% of the drive, 82 + 32 = 114 C at its top. In the ten-minute log it
        // passes 100 C near 287 s and 110 C near 325 s, and falls below them again near 433 s and
        // 395 s.
        const double coolant = 82 + 32 * std::exp(-std::pow((phase - 0.6) / 0.16, 2));
        // The level comes from the unrounded coolant, the column from the rounded one: at 109.6 C
        // the row reads 110 while the level is still warning.
        const int level = coolant >= 110 ? 2 : coolant >= 100 ? 1 : 0;
        QByteArray events;
        // Only a row where the level changes carries events. From warning to critical it reads
        // "COOLANT warning end;COOLANT critical start": the semicolon keeps both in one
        // comma-separated field.
        if (level != coolantLevel) {
            const char *names[] = {"", "warning", "critical"};
            if (coolantLevel > 0)
                events += QByteArray("COOLANT ") + names[coolantLevel] + " end";
            if (level > 0)
                events +=
                    QByteArray(events.isEmpty() ? "" : ";") + "COOLANT " + names[level] + " start";
            coolantLevel = level;
        }
        // Some readings move in steps: a speed of 51.3 halves to 25.65, rounds to 26 and is
        // written as 52. A row without events still ends in a comma, its last field empty.
        csv += QByteArray::number(t, 'f', 3) + ',' +
               QByteArray::number(qRound(rpm / 12.5) * 12.5, 'f', 0) + ',' +
               QByteArray::number(1.1 + speed / 80, 'f', 2) + ',' +
               QByteArray::number(0.4 + speed / 60, 'f', 2) + ',' +
               QByteArray::number(qRound(speed / 2) * 2) + ',' +
               QByteArray::number(0.45 + 0.4 * std::sin(t * 3), 'f', 3) + ',' +
               QByteArray::number(14.1 - 0.3 * std::sin(t / 50), 'f', 2) + ',' +
               QByteArray::number(qRound(coolant)) + ',' +
               QByteArray::number(qRound(24 + speed / 12)) + ',' +
               QByteArray::number(2.2 + speed / 40, 'f', 2) + ',' +
               QByteArray::number(qRound(12 + speed / 6)) + ',' +
               QByteArray::number(qRound(128 + 6 * std::sin(t / 5))) + ',' + events + '\n';
    }
    return csv;
}

void write(const QString &path, const QByteArray &bytes)
{
    // QFile::open makes no folders, so those on the way, such as Logs/Events, are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A short capture of a stream of engine speed, battery and coolant.
QByteArray captureText()
{
    QByteArray text = "# vortana wire capture, started 2026-12-31 08:57:33 UTC\n"
                      "0.000 > 5A 00 5A 01 5A 08 5A 0C F0\n"
                      "0.010 < A5 00 A5 01 A5 08 A5 0C\n";
    for (int i = 0; i < 200; ++i) {
        // Runs from 60 to 458 and is written high byte first: 60 gives 00 3C, and 256, at i = 98,
        // gives 01 00. The padding supplies the leading zeros; the byte after it runs from 82 to
        // 8B and needs none.
        const int raw = 60 + i * 2;
        text += QByteArray::number(0.1 + i * 0.022, 'f', 3) + " < FF 04 " +
                QByteArray::number(raw >> 8, 16).rightJustified(2, '0').toUpper() + ' ' +
                QByteArray::number(raw & 0xFF, 16).rightJustified(2, '0').toUpper() + ' ' +
                QByteArray::number(130 + i / 20, 16).toUpper() + " AF\n";
    }
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    // QApplication reads this when it is built, so it has to be set before; a platform the caller
    // chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Screens open and close one after another here; otherwise closing the last one open would ask
    // the application to quit in the middle of the walk.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString out = ShotFolder(argc, argv);

    // Declared before the services and the context, so it is destroyed after them.
    test::TempHome home;
    if (!LayOutShotHome(home, assets::HomePart::Skins | assets::HomePart::LocalIni))
        return 1;
    QString error;
    // The file name is an hour ahead of the UTC start line, as a clock at UTC+1 would give it.
    write(home.path(QStringLiteral("Logs/2026-12-31_09-12-40.csv")),
          drive("2026-12-31 08:12:40", 10, 120));
    write(home.path(QStringLiteral("Logs/2026-12-30_17-02-11.csv")),
          drive("2026-12-30 16:02:11", 4, 70));
    // An event capture of that drive: 30 s before its trigger and 10 s after.
    write(home.path(QStringLiteral("Logs/Events/2026-12-30_17-04-20_coolant-critical.csv")),
          drive("2026-12-30 16:04:20", 40.0 / 60, 60));
    // An older log: no start line, no events column, no unit on the A/F trim.
    write(home.path(QStringLiteral("Logs/2026-12-29_07-45-03.csv")),
          "seconds,RPM [rpm],SPEED [KPH],A/F (LH) - (%)\n0.022,750,0,128\n95.000,2400,52,130\n");
    const QString capturePath = home.path(QStringLiteral("drive.txt"));
    write(capturePath, captureText());

    test::TestServices services;
    AppContext app;
    services.wire(app, {.time = test::TestServices::Time::System,
                        .store = test::TestServices::Store::User,
                        .yield = test::TestServices::Yield::RunEvents});
    app.home = home.path();
    AppState &s = app.state;
    s.skin.LocalIniPath = home.localIni();

    // Counts the pictures that could not be saved and the replays that could not be opened; the
    // walk goes on after either.
    int failures = 0;
    // Each resolution has its own list of schemes. A list that cannot be opened gives no lines, so
    // it is passed over without counting as a failure.
    for (const QString &resolution : ListFileLines(home.path(QStringLiteral("DisplayList.ini")))) {
        const QString list = home.path(QStringLiteral("Skins/%1List.ini").arg(resolution));
        for (const QString &scheme : ListFileLines(list)) {
            s.skin.UseSkins = true;
            s.skin.SkinScheme = s.skin.PreviousSkinScheme = scheme;
            s.skin.FormResolution = resolution;
            SkinsAndColors::LoadColors(app);
            const QString tag = scheme + QLatin1Char('_') + resolution;

            auto *review = new frmReview(app);
            review->Load();
            review->show();
            failures += !SavePng(*review, out, QStringLiteral("review_list_") + tag);
            // Buttons 1 and 2 are each pressed again once their pictures are taken, before the
            // next button's turn; keep the pairs whole when adding a picture.
            review->buttonClicked(1);
            failures += !SavePng(*review, out, QStringLiteral("review_graph_") + tag);
            review->picGraph()->nextPage();
            failures += !SavePng(*review, out, QStringLiteral("review_graph2_") + tag);
            review->buttonClicked(1);
            review->buttonClicked(2);
            failures += !SavePng(*review, out, QStringLiteral("review_summary_") + tag);
            review->buttonClicked(2);

            review->buttonClicked(0);
            // Without an engine screen the four playback pictures are skipped and not counted,
            // unlike a replay that does not open.
            if (frmEngine *engine = review->playing()) {
                Playback *playback = engine->findChild<Playback *>();
                playback->play();
                playback->advance(95);
                failures += !SavePng(*engine, out, QStringLiteral("review_play_x1_") + tag);
                playback->nextSpeed();
                playback->nextSpeed();
                playback->advance(20);
                failures += !SavePng(*engine, out, QStringLiteral("review_play_x16_") + tag);
                playback->pause();
                failures += !SavePng(*engine, out, QStringLiteral("review_paused_") + tag);
                // A finger on the seek bar, three quarters along.
                SeekBar *seek = engine->seekBar();
                // Multiplied before dividing, as 3 / 4 alone is 0 in whole numbers: a bar 400 wide
                // is clicked at 300. Taken from the bar's own size, the place holds at every
                // resolution.
                QTest::mouseClick(seek, Qt::LeftButton, {},
                                  QPoint(seek->width() * 3 / 4, seek->height() / 2));
                failures += !SavePng(*engine, out, QStringLiteral("review_seek_") + tag);
                // The engine pointer is not used after this; the wait runs events so the closing
                // can finish before the review itself is closed.
                engine->close();
                QTest::qWait(300);
            }
            review->close();
            QCoreApplication::processEvents();

            if (frmEngine *replay = OpenCaptureReplay(app, capturePath, &error)) {
                replay->show();
                Playback *playback = replay->findChild<Playback *>();
                playback->play();
                playback->advance(3);
                playback->pause();
                failures += !SavePng(*replay, out, QStringLiteral("replay_") + tag);
                replay->close();
                QTest::qWait(300);
            } else {
                std::fprintf(stderr, "replay: %s\n", qPrintable(error));
                ++failures;
            }
        }
    }
    // The count is not returned itself: where an exit status keeps only eight bits, 256 failures
    // would read as success.
    return failures == 0 ? 0 : 1;
}
