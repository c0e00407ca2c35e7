/*
 * Checks when alerts are spoken, which words they use and how their settings are read. The timing
 * tests write a course of readings as a short script; run() plays it through AlertRules in
 * quarter-second steps and collects what was to be said with its time. The rules get their time as
 * an argument, so a script of 45 seconds needs no waiting. The other tests compare gauge words and
 * file captions, and read settings from a small ini file written for each row.
 */
#include "AlertRules.h"
#include "AlertSettings.h"
#include "AlertWords.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vortana;
using namespace vortana::alerts;

namespace {

Level levelOf(QChar c)
{
    // Any letter but C and W counts as Normal; run() turns L into C before it calls this.
    return c == u'C' ? Level::Critical : c == u'W' ? Level::Warning : Level::Normal;
}

// Runs a script of "<seconds>:<reading>=<N|W|C|L>" changes (L: critical at its
// lower bound; "<seconds>:stop" ends the frames, ticks go on, until
// "<seconds>:go") with a frame every 0.25 s (a step the seconds hold exactly) up
// to the last token's time; gives what was said, "<seconds> <words>".
QStringList run(const QString &script, bool shift = false)
{
    // Both lists follow the index in the script: 0 is coolant, 1 is battery. An empty shift text
    // is how a run goes without the shift alert.
    AlertRules rules({"coolant critical", "battery critical"},
                     {"coolant low critical", "battery low critical"},
                     shift ? QStringLiteral("shift") : QString());
    Reading readings[2];
    bool shiftLit = false;
    bool streaming = true;
    QStringList said;
    const QStringList tokens = script.split(u' ', Qt::SkipEmptyParts);
    // The last token sets the end even when it changes nothing: "30:" just lets the frames run on
    // to 30 s.
    const double end = tokens.last().section(u':', 0, 0).toDouble();
    qsizetype next = 0;
    for (int quarter = 0; quarter <= int(end * 4); ++quarter) {
        const double seconds = quarter / 4.0;
        // Changes due by now are applied before the step, so "1:0=C" is already seen by the frame
        // at 1.00. Tokens must stand in time order, as a later one in front holds back those
        // behind it.
        for (;
             next < tokens.size() && tokens[next].section(u':', 0, 0).toDouble() <= seconds + 1e-9;
             ++next) {
            const QString change = tokens[next].section(u':', 1);
            if (change == u"stop")
                streaming = false;
            else if (change == u"go")
                streaming = true;
            else if (change.startsWith(u"shift="))
                shiftLit = change.endsWith(u'1');
            else if (!change.isEmpty()) {
                Reading &reading = readings[change.section(u'=', 0, 0).toInt()];
                const QChar level = change.section(u'=', 1).at(0);
                reading = {levelOf(level == u'L' ? QChar(u'C') : level), level == u'L'};
            }
        }
        // Readings and the shift light keep their values through a stop, and the next frame after
        // "go" passes them on again.
        const AlertStep step =
            streaming ? rules.frame(seconds, readings, shiftLit) : rules.tick(seconds);
        if (step.say)
            said << QString::number(seconds, 'f', 2) + u' ' + *step.say;
    }
    return said;
}

} // namespace

class TestRules : public QObject
{
    Q_OBJECT
private slots:
    void saidWhenDue_data();
    void saidWhenDue();
    void wordsOfGauges_data();
    void wordsOfGauges();
    void settingsFromLocalIni_data();
    void settingsFromLocalIni();
};

void TestRules::saidWhenDue_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("once while it stays critical")
        << "1:0=C 30:" << false << QStringList{"1.00 coolant critical"};
    // Inside its levels from 2 to 11.75, which is 9.75 s and just too short.
    QTest::newRow("back inside under 10 s: not again")
        << "1:0=C 2:0=N 11.75:0=C 20:" << false << QStringList{"1.00 coolant critical"};
    QTest::newRow("back inside for 10 s: again")
        << "1:0=C 2:0=N 12.25:0=C 20:" << false
        << QStringList{"1.00 coolant critical", "12.25 coolant critical"};
    // The warning from 2 to 11 does not count, so only 4 s inside have passed at 15. From 30 to
    // 40.25 it is inside for 10.25 s, and the alert is said again.
    QTest::newRow("a warning is not inside its levels")
        << "1:0=C 2:0=W 11:0=N 15:0=C 30:0=N 40.25:0=C 45:" << false
        << QStringList{"1.00 coolant critical", "40.25 coolant critical"};
    QTest::newRow("a lower bound says low")
        << "0.5:1=L 3:" << false << QStringList{"0.50 battery low critical"};
    // The words at 1.00 hold the next ones back until 3.00, though the battery is critical from
    // 1.5.
    QTest::newRow("a second reading inside 2 s waits its turn")
        << "1:0=C 1.5:1=L 10:" << false
        << QStringList{"1.00 coolant critical", "3.00 battery low critical"};
    // The battery's turn would come at 3.00, but it is normal again from 2.
    QTest::newRow("one over before its turn is dropped")
        << "1:0=C 1.5:1=C 2:1=N 10:" << false << QStringList{"1.00 coolant critical"};
    // The stop at 1 is applied before that step, so the last frame is at 0.75 and the loss is due
    // at 3.75. Frames from 9 to 9.75 arm it again for 12.75.
    QTest::newRow("link lost 3 s after the last frame, once until frames come again")
        << "1:stop 9:go 10:stop 20:" << false << QStringList{"3.75 link lost", "12.75 link lost"};
    QTest::newRow("no link lost before the first frame") << "0:stop 10:" << false << QStringList{};
    QTest::newRow("shift when asked for, each time it lights")
        << "1:shift=1 1.5:shift=0 4:shift=1 5:" << true << QStringList{"1.00 shift", "4.00 shift"};
    QTest::newRow("no shift unless asked for") << "1:shift=1 5:" << false << QStringList{};
}

void TestRules::saidWhenDue()
{
    QFETCH(QString, script);
    QFETCH(bool, shift);
    QFETCH(QStringList, said);
    QCOMPARE(run(script, shift), said);
}

void TestRules::wordsOfGauges_data()
{
    QTest::addColumn<int>("gauge");
    QTest::addColumn<bool>("low");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("caption");
    QTest::newRow("coolant") << 12 << false << "coolant critical"
                             << "coolant-critical";
    QTest::newRow("battery low") << 9 << true << "battery low critical"
                                 << "battery-low-critical";
    QTest::newRow("engine speed") << 1 << false << "engine speed critical"
                                  << "engine-speed-critical";
}

void TestRules::wordsOfGauges()
{
    QFETCH(int, gauge);
    QFETCH(bool, low);
    QFETCH(QString, words);
    QFETCH(QString, caption);
    QCOMPARE(GaugeAlertWords(gauge, low), words);
    QCOMPARE(FileCaption(words), caption);
}

void TestRules::settingsFromLocalIni_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("voice");
    QTest::addColumn<int>("volume");
    QTest::addColumn<bool>("capture");
    QTest::newRow("no section: all off")
        << QByteArray("[Log]\r\nEnabled=True\r\n") << false << false << 80 << false;
    QTest::newRow("a new home's")
        << QByteArray("[Alerts]\r\nEnabled=True\r\nVoice=True\r\nVolume=80\r\nCapture=True\r\n")
        << true << true << 80 << true;
    // Keys left out read as off, one by one: capture is on here while enabled and voice stay off.
    QTest::newRow("capture alone, volume held to 100")
        << QByteArray("[Alerts]\r\nCapture=True\r\nVolume=250\r\n") << false << false << 100
        << true;
    QTest::newRow("unreadable volume keeps 80")
        << QByteArray("[Alerts]\r\nEnabled=True\r\nVolume=loud\r\n") << true << false << 80
        << false;
}

void TestRules::settingsFromLocalIni()
{
    QFETCH(QByteArray, ini);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Local.Ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
    // Closing writes out the buffered text, which must be on disk before the settings are read by
    // path.
    file.close();
    const AlertSettings settings = ReadAlertSettings(path);
    // QTEST compares with the column of that name in the current row, so these columns need no
    // QFETCH.
    QTEST(settings.enabled, "enabled");
    QTEST(settings.voice, "voice");
    QTEST(settings.volume, "volume");
    QTEST(settings.capture, "capture");
}

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
