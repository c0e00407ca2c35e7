/*
 * Steps the engine model through simulated time and checks what a reader of its registers would
 * see. Readings are taken by advancing the model and decoding its register bytes into units with
 * shown(), and run() collects a series of them. The tests then look at limits, warm-up, revs and
 * sensor switching in that series, and one compares the decoded values with the model's inner
 * state. No real time passes: every moment is a millisecond count handed to advanceTo, and each
 * model is only moved forward.
 */
#include "EngineModel.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace vortana::ecusim;

namespace {

// The program's decoding, restated: what each register shows on its gauge.
int word(const EngineModel &engine, int reg)
{
    // The high byte is in the lower register. With 0 in register 00 and 60 in 01 the word is 60,
    // which shown() turns into 60 * 12.5 = 750 rpm.
    return engine.registerByte(reg) * 256 + engine.registerByte(reg + 1);
}

// shown() fills this by position. All fields are doubles, so a field moved here without moving its
// expression there would still compile and silently swap two readings.
struct Shown
{
    double rpm, mafLeft, mafRight, coolant, o2Left, o2Right, speed, battery, throttle, fuel, intake,
        exhaust, injLeft, timing, idle, afLeft, afRight, afSelfLeft, afSelfRight, injRight;
};

Shown shown(const EngineModel &e)
{
    // Returns a double so that the divisions below keep their fractions: 21 in register 17 reads
    // as 10.5, not 10. Temperatures carry an offset of 50, so a byte of 135 is 85 degrees, and
    // timing counts down from 110, so 95 is 15 degrees.
    auto b = [&e](int reg) { return double(e.registerByte(reg)); };
    return {word(e, 0x00) * 12.5,
            word(e, 0x04) * 5 * 0.001,
            word(e, 0x06) * 5 * 0.001,
            b(0x08) - 50,
            b(0x09) * 10 * 0.001,
            b(0x0A) * 10 * 0.001,
            b(0x0B) * 2,
            b(0x0C) * 80 * 0.001,
            b(0x0D) * 20 * 0.001,
            b(0x0F) - 50,
            b(0x11) - 50,
            b(0x12) * 20 * 0.001,
            word(e, 0x14) / 100.0,
            110 - b(0x16),
            b(0x17) / 2,
            b(0x1A),
            b(0x1B),
            b(0x1C),
            b(0x1D),
            word(e, 0x22) / 100.0};
}

// Readings every stepMs from fromMs to toMs.
QList<Shown> run(EngineModel &engine, qint64 fromMs, qint64 toMs, int stepMs)
{
    // Both ends are included: 0 to 900'000 in steps of 1000 gives 901 readings. The first step
    // jumps straight to fromMs, so anything before it is simulated but not recorded.
    QList<Shown> readings;
    for (qint64 t = fromMs; t <= toMs; t += stepMs) {
        engine.advanceTo(t);
        readings.append(shown(engine));
    }
    return readings;
}

} // namespace

class TestEngineModel : public QObject
{
    Q_OBJECT

private slots:
    void sameSeedSameRun();
    void readingsStayOnTheirGauges_data();
    void readingsStayOnTheirGauges();
    void warmsUpToTheThermostat();
    void idlesAndBlips();
    void oxygenSensorsSwitchAtIdle();
    void bytesMatchTheState();
};

void TestEngineModel::sameSeedSameRun()
{
    // Calls at different moments must not change the run: time moves in fixed steps.
    EngineModel a(7), b(7), other(8);
    QByteArray runA, runB, runOther;
    for (qint64 t = 0; t <= 60'000; t += 37) {
        a.advanceTo(t);
        // t is a multiple of 37, so it divides by 3 only at multiples of 111. One engine is
        // advanced at 0, 37, 74 and 111 while the other goes from 0 to 111 in one call.
        if (t % 3 == 0)
            b.advanceTo(t);
        other.advanceTo(t);
        if (t % 111 == 0) {
            // Asks again for a moment already reached, which must not move the engine any further.
            // The bytes of registers 00 to 23 are then recorded at this common moment.
            b.advanceTo(t);
            for (int r = 0; r <= 0x23; ++r) {
                runA.append(char(a.registerByte(r)));
                runB.append(char(b.registerByte(r)));
                runOther.append(char(other.registerByte(r)));
            }
        }
    }
    QCOMPARE(runA, runB);
    QVERIFY(runA != runOther);
}

void TestEngineModel::readingsStayOnTheirGauges_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<double>("ambient");
    QTest::newRow("seed 1, mild morning") << quint64(1) << 18.0;
    QTest::newRow("seed 2, frost") << quint64(2) << -10.0;
    QTest::newRow("seed 99, hot day") << quint64(99) << 38.0;
}

void TestEngineModel::readingsStayOnTheirGauges()
{
    QFETCH(quint64, seed);
    QFETCH(double, ambient);
    EngineModel engine(seed, ambient);
    // Ten minutes in steps of 50 ms give 12'001 readings, covering the cold start, the warm-up and
    // many blips. The lower limits on temperatures follow the ambient value of the row.
    for (const Shown &s : run(engine, 0, 600'000, 50)) {
        QVERIFY(s.rpm >= 600 && s.rpm <= 4500);
        QVERIFY(s.mafLeft >= 0.8 && s.mafLeft < 5.11);
        QVERIFY(s.mafRight >= 0.8 && s.mafRight < 5.11);
        QVERIFY(s.o2Left >= 0 && s.o2Left <= 1.0);
        QVERIFY(s.o2Right >= 0 && s.o2Right <= 1.0);
        QVERIFY(s.battery >= 13.2 && s.battery <= 14.6);
        QVERIFY(s.throttle >= 0.3 && s.throttle < 5.11);
        QVERIFY(s.speed >= 0 && s.speed < 221);
        QVERIFY(s.coolant >= ambient - 1 && s.coolant <= 88);
        QVERIFY(s.intake >= ambient - 10 && s.intake <= 60);
        QVERIFY(s.fuel >= ambient - 1 && s.fuel <= 50);
        QVERIFY(s.exhaust > 0 && s.exhaust < 5.11);
        QVERIFY(s.injLeft >= 1.5 && s.injLeft < 20);
        QVERIFY(s.injRight >= 1.5 && s.injRight < 20);
        QVERIFY(s.timing >= 5 && s.timing <= 45);
        QVERIFY(s.idle >= 10 && s.idle <= 60);
        for (double af : {s.afLeft, s.afRight, s.afSelfLeft, s.afSelfRight})
            QVERIFY(af >= 90 && af <= 110);
    }
}

void TestEngineModel::warmsUpToTheThermostat()
{
    EngineModel engine(3, 15.0);
    // One reading a second, so an index into the list is also the time in seconds: readings[60] is
    // taken after one minute.
    const QList<Shown> readings = run(engine, 0, 900'000, 1000);
    QCOMPARE(readings.front().coolant, 15.0);
    QVERIFY(readings[60].coolant > 30); // clearly warming after a minute
    QVERIFY(readings[60].coolant < 80); // but not yet warm
    for (qsizetype i = 300; i < readings.size(); ++i)
        QVERIFY(std::abs(readings[i].coolant - 85) <= 3); // held by the thermostat from 5 min
}

void TestEngineModel::idlesAndBlips()
{
    EngineModel engine(5);
    // Starts at five minutes so that the warm-up does not count, then reads two minutes of a warm
    // engine.
    const QList<Shown> warm = run(engine, 300'000, 420'000, 20);
    QList<double> rpm;
    for (const Shown &s : warm)
        rpm.append(s.rpm);
    std::sort(rpm.begin(), rpm.end());
    // The median stands for the idle speed because the short blips fill less than half of the
    // readings. They would pull an average up but hardly move the middle value.
    const double median = rpm[rpm.size() / 2];
    QVERIFY2(std::abs(median - 750) <= 40, qPrintable(QString::number(median)));
    QVERIFY2(rpm.back() >= 3500 && rpm.back() <= 4400, qPrintable(QString::number(rpm.back())));

    // Throttle and speed go with the revs: open and moving at the top, closed and
    // nearly still at idle.
    const auto top = std::max_element(warm.begin(), warm.end(),
                                      [](const Shown &a, const Shown &b) { return a.rpm < b.rpm; });
    QVERIFY(top->throttle > 2.5);
    const auto [slowest, fastest] = std::minmax_element(
        warm.begin(), warm.end(), [](const Shown &a, const Shown &b) { return a.speed < b.speed; });
    QVERIFY(fastest->speed > 20);
    // The speed register counts in steps of 2, so a value below 2 means that its byte is 0.
    QVERIFY(slowest->speed < 2);
    int blips = 0;
    // A blip is counted once, where the revs pass 2500 on the way up. Two minutes hold 8 blips at
    // 15 s apart and 24 at 5 s, and the limits leave a little room around that.
    for (qsizetype i = 1; i < warm.size(); ++i)
        blips += warm[i - 1].rpm < 2500 && warm[i].rpm >= 2500;
    QVERIFY2(blips >= 6 && blips <= 25, qPrintable(QString::number(blips))); // every 5 to 15 s
}

void TestEngineModel::oxygenSensorsSwitchAtIdle()
{
    EngineModel engine(11);
    engine.advanceTo(300'000);
    // Count rich/lean crossings of 0.45 V over a stretch of idle between blips.
    int crossings = 0;
    int idleMs = 0;
    bool rich = shown(engine).o2Left > 0.45;
    for (qint64 t = 300'000; t < 420'000; t += 10) {
        engine.advanceTo(t);
        const Shown s = shown(engine);
        // Readings during a blip add neither time nor crossings. The last idle side is kept, so a
        // change across a blip counts as one crossing at most.
        if (s.rpm > 900)
            continue;
        idleMs += 10;
        const bool nowRich = s.o2Left > 0.45;
        crossings += nowRich != rich;
        rich = nowRich;
    }
    // A full cycle crosses the threshold twice: 200 crossings in 100 s of idle make 1 Hz. With no
    // idle at all this would be 0/0, and the NaN fails the check.
    const double hz = crossings / 2.0 / (idleMs / 1000.0);
    QVERIFY2(hz >= 0.7 && hz <= 1.4, qPrintable(QString::number(hz)));
}

void TestEngineModel::bytesMatchTheState()
{
    EngineModel engine(4);
    for (qint64 t : {0, 2'000, 100'000, 400'000}) {
        engine.advanceTo(t);
        const EngineState &s = engine.state();
        const Shown r = shown(engine);
        // Each tolerance is half a step of its register, the most that rounding can cost: 12.5 rpm
        // gives 6.25, 0.08 V gives 0.04, and a speed step of 2 gives 1.
        QVERIFY(std::abs(r.rpm - s.rpm) <= 6.25);
        QVERIFY(std::abs(r.coolant - s.coolantC) <= 0.5);
        QVERIFY(std::abs(r.battery - s.batteryVolts) <= 0.04);
        QVERIFY(std::abs(r.injLeft - s.injLeftMs) <= 0.005);
        QVERIFY(std::abs(r.timing - s.timingDeg) <= 0.5);
        QVERIFY(std::abs(r.speed - s.speedKph) <= 1.0);
    }
}

QTEST_GUILESS_MAIN(TestEngineModel)
#include "tst_engine.moc"
