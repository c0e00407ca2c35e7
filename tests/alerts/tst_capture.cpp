#include "AlertSession.h"
#include "DriveLogReader.h"
#include "EngineGaugeStates.h"
#include "FileSizeLimit.h"
#include "GaugeState.h"
#include "ProcessPids.h"
#include "Speaker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace vortana;
using namespace vortana::alerts;
using vortana::ProcessPids::DecoderOfGauge;
using vortana::ProcessPids::ShowReading;

namespace {

// A frame of the full request (21 bytes) on the line at 960 bytes a second.
constexpr double kFrameSeconds = 21.0 / 960.0;
const QDateTime kSessionStart(QDate(2026, 12, 31), QTime(9, 50, 0), Qt::UTC);

// What the program's speaker would have said, with the session's time.
struct RecordingSpeaker final : Speaker
{
    const double *now = nullptr;
    QStringList said;
    void say(const QString &words) override
    {
        said << QString::number(*now, 'f', 1) + u' ' + words;
    }
};

// The gauges a session decodes: coolant and engine speed through their
// decoders, coolant warning above 100 and critical above 110 C.
struct Course
{
    decode::EngineGaugeStates states;
    QTemporaryDir home;
    RecordingSpeaker speaker;
    QStringList lines;
    double now = 0;
    std::unique_ptr<AlertSession> session;

    explicit Course(AlertSettings settings = {true, true, 80, true, false})
    {
        states.takeScreenRanges();
        states.at(12).setLevels({100.0, 110.0, std::nullopt, std::nullopt});
        speaker.now = &now;
        session = std::make_unique<AlertSession>(
            settings, &speaker, [this](const QString &line) { lines << line; },
            AlertSession::Capture{
                logs(),
                kSessionStart,
                {{1, QStringLiteral("RPM [rpm]")}, {12, QStringLiteral("COOLANT [C]")}},
                1 << 30,
                {}});
    }
    QString logs() const { return home.filePath(QStringLiteral("Logs")); }
    QString events() const { return logs() + QStringLiteral("/Events"); }

    // Frames from now until `until`, the coolant as course(t) says.
    void stream(double until, const std::function<double(double)> &course)
    {
        for (; now < until; now += kFrameSeconds) {
            ShowReading(*DecoderOfGauge(1), states.gauges(), QStringLiteral("800"));
            ShowReading(*DecoderOfGauge(12), states.gauges(),
                        QString::number(std::lround(course(now))));
            session->frame(now, states.gauges());
        }
    }
    void silence(double until)
    {
        for (; now < until; now += 0.5)
            session->tick(now);
    }
    QStringList files() const { return QDir(events()).entryList(QDir::Files, QDir::Name); }
    std::optional<drivelog::DriveRecord> read(const QString &name) const
    {
        return drivelog::ReadDriveLogFile(QDir(events()).filePath(name));
    }
};

// 90 C, then up to 115 and back in 2 s at each start.
double excursions(double t, std::initializer_list<double> starts)
{
    for (const double start : starts) {
        const double into = t - start;
        if (into >= 0 && into < 1)
            return 90 + 25 * into;
        if (into >= 1 && into < 2)
            return 115 - 25 * (into - 1);
    }
    return 90;
}

} // namespace

class TestCapture : public QObject
{
    Q_OBJECT
private slots:
    void aCourseOfThreeExcursions();
    void linkLostIsSaidAndCaptured();
    void aComputedReadingIsWatchedAsAGauge();
    void nothingWithoutTheKeys();
    void aFullDiskEndsTheCaptureOnAWholeLine();
};

void TestCapture::aCourseOfThreeExcursions()
{
    // Critical at 110, 0.8 s into each excursion: at 35.8, 40.8 (5 s on, inside
    // the first capture and back inside its levels for less than 10 s) and 70.8.
    Course course;
    course.stream(85, [](double t) { return excursions(t, {35, 40, 70}); });
    course.session.reset(); // ends what is still being written

    QCOMPARE(course.speaker.said.size(), 2);
    QVERIFY2(course.speaker.said[0].endsWith(u" coolant critical") &&
                 course.speaker.said[1].endsWith(u" coolant critical"),
             qPrintable(course.speaker.said.join(u'|')));
    QCOMPARE(course.speaker.said[0].section(u' ', 0, 0).toDouble(), 35.8);
    QCOMPARE(course.speaker.said[1].section(u' ', 0, 0).toDouble(), 70.8);
    QCOMPARE(course.lines, (QStringList{"alert: coolant critical", "alert: coolant critical"}));

    // Two files: the second excursion extends the first capture.
    const QStringList files = course.files();
    QCOMPARE(files, (QStringList{"2026-12-31_09-50-05_coolant-critical.csv",
                                 "2026-12-31_09-50-40_coolant-critical.csv"}));
    struct Expected
    {
        double trigger;
        double lastTrigger;
    };
    const Expected expected[] = {{35.8, 40.8}, {70.8, 70.8}};
    for (int i = 0; i < 2; ++i) {
        const std::optional<drivelog::DriveRecord> record = course.read(files[i]);
        QVERIFY(record);
        QCOMPARE(record->skippedLines, 0);
        // The start line is the first row's wall-clock time (to the second); its
        // rows run from 30 s before the trigger to 10 s after the last trigger, a
        // frame apart.
        const qint64 first = kSessionStart.secsTo(*record->started);
        QCOMPARE(first, qint64(std::floor(expected[i].trigger - 30)));
        QCOMPARE(record->seconds.front(), 0.0);
        const double span = record->seconds.back();
        const double wanted = expected[i].lastTrigger + 10 - (expected[i].trigger - 30);
        QVERIFY2(std::abs(span - wanted) <= 2 * kFrameSeconds, qPrintable(QString::number(span)));
        for (size_t row = 1; row < record->seconds.size(); ++row)
            QVERIFY(record->seconds[row] - record->seconds[row - 1] < kFrameSeconds + 0.002);
        // The trigger is its row's event, as the drive log has it.
        const auto event = std::find_if(
            record->events.begin(), record->events.end(), [](const drivelog::LogEvent &e) {
                return e.critical && e.start && std::abs(e.seconds - 30) <= kFrameSeconds;
            });
        QVERIFY(event != record->events.end());
        QCOMPARE(event->caption, QStringLiteral("COOLANT"));
    }
}

void TestCapture::linkLostIsSaidAndCaptured()
{
    Course course;
    course.stream(40, [](double) { return 90.0; });
    course.silence(60);
    course.session.reset();

    QCOMPARE(course.lines, (QStringList{"alert: link lost"}));
    const QStringList files = course.files();
    QCOMPARE(files.size(), 1);
    QVERIFY2(files[0].endsWith(u"_link-lost.csv"), qPrintable(files[0]));
    QFile file(QDir(course.events()).filePath(files[0]));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArrayList lines = file.readAll().trimmed().split('\n');
    // The loss is the last row, its cells empty.
    QVERIFY2(lines.last().endsWith(",,,link lost"), lines.last().constData());
    // Its rows start 30 s before it.
    const std::optional<drivelog::DriveRecord> record = course.read(files[0]);
    QVERIFY(record);
    QVERIFY2(std::abs(record->seconds.back() - 30) <= kFrameSeconds,
             qPrintable(QString::number(record->seconds.back())));
}

void TestCapture::aComputedReadingIsWatchedAsAGauge()
{
    // A column of its own (the car's injector duty), critical above 90 %.
    GaugeState duty;
    duty.setLevels({80.0, 90.0, std::nullopt, std::nullopt});
    QTemporaryDir home;
    QStringList lines;
    RecordingSpeaker speaker;
    double now = 0;
    speaker.now = &now;
    {
        AlertSession session(AlertSettings{true, true, 80, true, false}, &speaker,
                             [&](const QString &line) { lines << line; },
                             {home.filePath(QStringLiteral("Logs")),
                              kSessionStart,
                              {{QStringLiteral("INJ DUTY [%]"), &duty}},
                              1 << 30,
                              {}});
        decode::EngineGaugeStates states;
        for (; now < 50; now += kFrameSeconds) {
            const double percent = now >= 35 && now < 36 ? 95 : 50;
            duty.setText(QString::number(percent));
            duty.noteReading(percent, true);
            session.frame(now, states.gauges());
        }
    } // ends what is still being written
    QCOMPARE(lines, (QStringList{"alert: inj duty critical"}));
    QCOMPARE(speaker.said.size(), 1);
    const QStringList files =
        QDir(home.filePath(QStringLiteral("Logs/Events"))).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(files[0].endsWith(u"_inj-duty-critical.csv"), qPrintable(files[0]));
}

void TestCapture::nothingWithoutTheKeys()
{
    // A home without [Alerts] reads as all off: nothing said, written or told.
    Course course(AlertSettings{});
    course.stream(50, [](double t) { return excursions(t, {35}); });
    course.silence(60);
    course.session.reset();
    QVERIFY(course.speaker.said.isEmpty());
    QVERIFY(course.lines.isEmpty());
    QVERIFY(!QDir(course.events()).exists());
}

void TestCapture::aFullDiskEndsTheCaptureOnAWholeLine()
{
    // The file size limit fails writes past it as a full disk does, without root.
    Course course;
    course.stream(35, [](double) { return 90.0; });
    test::FileSizeLimit limit(4000);
    QVERIFY(limit.set());
    course.stream(36, [](double t) { return excursions(t, {35}); });
    for (int wait = 0; wait < 50 && course.lines.size() < 2; ++wait) {
        QTest::qWait(100);
        course.stream(course.now + 0.1, [](double) { return 90.0; });
    }
    limit.lift();
    course.stream(50, [](double) { return 90.0; });
    course.session.reset();

    QCOMPARE(course.lines.size(), 2);
    QCOMPARE(course.lines[0], QStringLiteral("alert: coolant critical"));
    QVERIFY2(course.lines[1].startsWith(u"event capture ") && course.lines[1].contains(u"stopped"),
             qPrintable(course.lines[1]));
    const QStringList files = course.files();
    QCOMPARE(files.size(), 1);
    QFile file(QDir(course.events()).filePath(files[0]));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    QVERIFY(all.size() <= 4000);
    QVERIFY(all.endsWith('\n'));
    const QByteArrayList lines = all.chopped(1).split('\n');
    QVERIFY(lines.size() > 3);
    for (qsizetype i = 2; i < lines.size(); ++i)
        QCOMPARE(lines[i].count(','), 3);
}

QTEST_GUILESS_MAIN(TestCapture)
#include "tst_capture.moc"
