// The drive review opening over a Logs folder of many ten-minute drives, on
// the offscreen platform: how long until its window is shown, until its list
// is complete, the longest the screen's thread went without running its
// events meanwhile, and whether the picture still changed after 1.5 s.
//
//   build/bench_review                       # 200 drives, listings kept and not
//   build/bench_review --benchmark_filter=2000

#include "AppContext.h"
#include "DriveLog.h"
#include "DriveLogColumns.h"
#include "EngineGaugeStates.h"
#include "EngineGaugeTable.h"
#include "HomeWriter.h"
#include "RecordedStream.h"
#include "SkinsAndColors.h"
#include "StartUp.h"
#include "TempHome.h"
#include "TestServices.h"
#include "frmReview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTimer>

#include <cmath>

#include <unistd.h>

using namespace vortana;

namespace {

// Integer division gives 27272 rows, which at 22 ms each cover 599.98 seconds.
constexpr int kRowsPerTenMinutes = 10 * 60 * 1000 / 22; // a frame every 22 ms

// One drive of ten minutes, written by the program's own log writer.
QString writeTenMinuteDrive(const QString &folder)
{
    AppState s;
    s.choices.SpeedUnit = QStringLiteral("KPH");
    s.choices.TemperatureUnit = QStringLiteral("C");
    for (const int r : test::kStreamRegisters)
        s.registers.RequestedRegisters[r] = true;
    const QList<drivelog::Column> columns =
        drivelog::StreamedColumns(s.registers, s.choices, [](int gauge) {
            // Gauges are numbered from 1 and the table from 0, hence the shift by one.
            return QString::fromLatin1(decode::kEngineGauges[gauge - 1].caption);
        });
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    auto log = drivelog::DriveLog::Start(folder, start, columns, qint64(1) << 40);
    decode::EngineGaugeStates gauges;
    for (int row = 0; row < kRowsPerTenMinutes; ++row) {
        // The values swing between 10 and 90, and adding g to the phase keeps the gauges of one
        // row from all moving together.
        for (int g = 1; g <= decode::EngineGauges::kCount; ++g)
            gauges.at(g).setText(QString::number(std::lround(50 + 40 * std::sin(row * 0.01 + g))));
        log->addRow(row * 0.022, gauges.gauges());
    }
    const QString path = log->path();
    log->finish();
    return path;
}

// drives hard links to one ten-minute drive, named as drives of their own.
void layOutLogs(const QString &folder, int drives, bool keepListings)
{
    QDir().mkpath(folder);
    const QString one = writeTenMinuteDrive(folder + QStringLiteral("/one"));
    QDateTime start(QDate(2026, 2, 1), QTime(8, 0), Qt::UTC);
    // Start times are 900 seconds apart, so the ten-minute drives get names of their own and don't
    // overlap in time.
    for (int i = 0; i < drives; ++i) {
        const QString name =
            folder + QLatin1Char('/') + drivelog::DriveLog::FileName(start.addSecs(i * 900));
        // With hard links, 2000 drives take the disk space of one log. Where linking fails, each
        // becomes a full copy.
        if (::link(QFile::encodeName(one).constData(), QFile::encodeName(name).constData()) != 0)
            QFile::copy(one, name);
    }
    // Removing the original folder leaves the data in place, since every link made above still
    // refers to it.
    QDir(folder + QStringLiteral("/one")).removeRecursively();
    if (!keepListings) {
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.summary")}))
            QFile::remove(QDir(folder).filePath(name));
    }
}

// The first argument is the number of drives, the second whether their .summary files exist before
// the timed opening. Results are reported as counters, because the benchmark's own time also
// covers the listing and the waiting.
void BM_ReviewOpens(benchmark::State &st)
{
    const int drives = int(st.range(0));
    const bool kept = st.range(1) != 0;
    test::TempHome home;
    home.writeShipped(assets::HomePart::Skins | assets::HomePart::LocalIni);
    const QString logs = QDir(home.path()).filePath(QStringLiteral("Logs"));
    // Listings are always left out here; for the kept case the review opened below produces them.
    layOutLogs(logs, drives, false);
    test::TestServices services;
    AppContext app;
    services.wire(app, {.store = test::TestServices::Store::User,
                        .yield = test::TestServices::Yield::RunEvents});
    app.home = home.path();
    StartUp(app, {[](AppContext &ctx) { SkinsAndColors::LoadColors(ctx); }, {}});
    if (kept) { // listed once, so each log has its listing beside it
        screens::frmReview first(app);
        // The window lives on the stack, so Qt must not delete it when it closes.
        first.setAttribute(Qt::WA_DeleteOnClose, false);
        first.Load();
        QElapsedTimer waited;
        waited.start();
        // Running events in slices of up to 50 ms lets the review do its work, until there is a
        // summary for each drive or ten minutes have passed.
        while (QDir(logs).entryList({QStringLiteral("*.summary")}).size() < drives &&
               waited.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    for (auto _ : st) {
        // Summaries left by an earlier opening would turn this into the kept case, so they are
        // removed before the clock starts.
        if (!kept)
            for (const QString &name : QDir(logs).entryList({QStringLiteral("*.summary")}))
                QFile::remove(QDir(logs).filePath(name));

        QElapsedTimer clock;
        clock.start();
        // Listing the folder is timed on its own, before the window, and the count confirms that
        // every log laid out is found.
        const qsizetype listed = screens::ListDrives(logs).size();
        st.counters["list_s"] = clock.elapsed() / 1000.0;
        if (listed != drives)
            st.SkipWithError("a drive is not listed");
        clock.restart();
        screens::frmReview review(app);
        review.setAttribute(Qt::WA_DeleteOnClose, false);
        review.Load();
        review.show();
        // One turn of the event loop lets the pending show and paint events run before the time is
        // taken as shown.
        QCoreApplication::processEvents();
        const double shown = clock.elapsed() / 1000.0;

        // The longest wait between two turns of the event loop while the list fills.
        qint64 last = clock.elapsed();
        qint64 longest = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // The timer is due every 5 ms, so a smooth run reports about that much. If something
            // blocks the thread for 300 ms, the next tick comes late and records the gap.
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        tick.start(5);
        const auto complete = [&] {
            // A row counts as filled in once its text contains " min "; a single row without it
            // means the list is still incomplete.
            for (int row = 0; row < review.lstDrives()->count(); ++row)
                if (!review.lstDrives()->item(row)->text().contains(QLatin1String(" min ")))
                    return false;
            return true;
        };
        QImage at1500;
        double done = -1;
        // Even when the list is complete early, the loop goes on to 3 seconds, so that a change
        // after the picture taken at 1.5 seconds can show. If ten minutes pass first, done stays
        // -1 and is reported as such.
        while (clock.elapsed() < 600000 && (done < 0 || clock.elapsed() < 3000)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (at1500.isNull() && clock.elapsed() >= 1500)
                at1500 = review.grab().toImage();
            if (done < 0 && complete())
                done = clock.elapsed() / 1000.0;
        }
        const bool changed = review.grab().toImage() != at1500;
        st.counters["shown_s"] = shown;
        st.counters["complete_s"] = done;
        st.counters["longest_stall_ms"] = double(longest);
        st.counters["changed_after_1.5s"] = changed ? 1 : 0;
    }
}
// One iteration per case, since each pass overwrites the counters and takes at least three
// seconds.
BENCHMARK(BM_ReviewOpens)
    ->ArgNames({"drives", "kept"})
    ->Args({200, 1})
    ->Args({200, 0})
    ->Args({2000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    // This has to come before the QApplication, which chooses its platform when it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
