#include "EngineModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vortana::ecusim {

namespace {

constexpr double kDt = EngineModel::kStepMs / 1000.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kWarmC = 85.0;
constexpr double kWarmIdleRpm = 750.0;
constexpr double kBlipRpm = 4000.0;
constexpr double kBlipThrottle = 0.75; // throttle that brings the warm engine to kBlipRpm
constexpr double kClosedThrottleVolts = 0.46;
constexpr double kOpenThrottleVolts = 4.30;

// The stepping constants of a first-order lag towards target over tau seconds.
double follow(double value, double target, double tau)
{
    return value + (target - value) * std::min(1.0, kDt / tau);
}

quint8 byteOf(double value)
{
    return static_cast<quint8>(std::clamp(std::lround(value), 0L, 255L));
}

quint16 wordOf(double value)
{
    return static_cast<quint16>(std::clamp(std::lround(value), 0L, 65535L));
}

quint8 high(quint16 word)
{
    return static_cast<quint8>(word >> 8);
}

quint8 low(quint16 word)
{
    return static_cast<quint8>(word & 0xFF);
}

} // namespace

EngineModel::EngineModel(quint64 seed, double ambientC) : m_random(seed), m_ambientC(ambientC)
{
    m_state.coolantC = ambientC;
    m_state.intakeC = ambientC;
    m_state.fuelC = ambientC;
    m_state.exhaustVolts = 0.9;
    m_rpmSmooth = 1200.0; // just started: the starter has spun it up to fast idle
    m_nextBlipAt = uniform(4.0, 9.0);
    m_selfLearnLeft = uniform(-4.0, 4.0);
    m_selfLearnRight = uniform(-4.0, 4.0);
    m_o2PhaseRight = uniform(0.2, 0.5);
    m_huntPhase = uniform(0.0, 1.0);
    step(); // fill the readings for time 0
    m_steps = 0;
}

double EngineModel::uniform(double low, double high)
{
    // splitmix64: tiny, and the same sequence on every platform and library.
    m_random += 0x9E3779B97F4A7C15ULL;
    quint64 z = m_random;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    const double unit = static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53);
    return low + (high - low) * unit;
}

void EngineModel::advanceTo(qint64 ms)
{
    while (timeMs() + kStepMs <= ms)
        step();
}

// Throttle: closed at idle, with a blip every few seconds: quick open, hold, close.
double EngineModel::throttleAt(double t)
{
    if (m_blipStart < 0 && t >= m_nextBlipAt) {
        m_blipStart = t;
        m_blipPeak = uniform(0.66, 0.80);
        m_blipHold = uniform(0.6, 1.4);
    }
    double throttle = 0.0;
    if (m_blipStart >= 0) {
        constexpr double kRise = 0.25;
        constexpr double kFall = 0.5;
        const double in = t - m_blipStart;
        if (in < kRise)
            throttle = m_blipPeak * in / kRise;
        else if (in < kRise + m_blipHold)
            throttle = m_blipPeak;
        else if (in < kRise + m_blipHold + kFall)
            throttle = m_blipPeak * (1.0 - (in - kRise - m_blipHold) / kFall);
        else {
            m_blipStart = -1;
            m_nextBlipAt = t + uniform(5.0, 14.0);
        }
    }
    return throttle;
}

void EngineModel::stepOxygenLoop(double t, double throttle)
{
    EngineState &s = m_state;
    // Closed loop once warm enough and off full load: the oxygen sensors swing rich and
    // lean about once a second at idle, faster with the revs, and the trims chase them.
    s.closedLoop = s.coolantC >= 45.0 && throttle < 0.45;
    const double o2Hz = 1.0 * std::pow(std::max(s.rpm, 300.0) / kWarmIdleRpm, 0.6);
    m_o2PhaseLeft += o2Hz * kDt;
    m_o2PhaseRight += 1.06 * o2Hz * kDt;
    if (s.closedLoop) {
        s.o2LeftVolts = 0.45 + 0.37 * std::tanh(3.0 * std::sin(kTwoPi * m_o2PhaseLeft));
        s.o2RightVolts = 0.45 + 0.37 * std::tanh(3.0 * std::sin(kTwoPi * m_o2PhaseRight));
        s.afLeftPct = 100.0 + 4.0 * std::cos(kTwoPi * m_o2PhaseLeft);
        s.afRightPct = 100.0 + 4.0 * std::cos(kTwoPi * m_o2PhaseRight);
    } else if (throttle >= 0.45) {
        s.o2LeftVolts = follow(s.o2LeftVolts, 0.84, 0.15); // enriched at full load
        s.o2RightVolts = follow(s.o2RightVolts, 0.83, 0.15);
        s.afLeftPct = s.afRightPct = 100.0;
    } else {
        s.o2LeftVolts = 0.45 + uniform(-0.02, 0.02); // cold sensor sits at its bias
        s.o2RightVolts = 0.45 + uniform(-0.02, 0.02);
        s.afLeftPct = s.afRightPct = 100.0;
    }
    s.o2LeftVolts = std::max(0.0, s.o2LeftVolts + uniform(-0.01, 0.01));
    s.o2RightVolts = std::max(0.0, s.o2RightVolts + uniform(-0.01, 0.01));
    s.afSelfLeftPct = 100.0 + m_selfLearnLeft + 0.5 * std::sin(kTwoPi * t / 300.0);
    s.afSelfRightPct = 100.0 + m_selfLearnRight + 0.5 * std::cos(kTwoPi * t / 300.0);
}

void EngineModel::step()
{
    ++m_steps;
    const double t = m_steps * kDt;
    EngineState &s = m_state;

    const double throttle = throttleAt(t);
    s.throttle = throttle;
    s.throttleVolts = kClosedThrottleVolts +
                      (kOpenThrottleVolts - kClosedThrottleVolts) * throttle + uniform(-0.01, 0.01);

    // Fast idle while cold, falling to the warm idle as the coolant comes up.
    const double coldness = std::clamp((kWarmC - s.coolantC) / 60.0, 0.0, 1.0);
    const double idleRpm = kWarmIdleRpm + 350.0 * coldness;
    const double rpmTarget = idleRpm + (kBlipRpm - kWarmIdleRpm) * throttle / kBlipThrottle;
    m_rpmSmooth = follow(m_rpmSmooth, rpmTarget, rpmTarget > m_rpmSmooth ? 0.25 : 0.6);
    m_huntPhase += 0.35 * kDt;
    s.rpm = std::max(0.0, m_rpmSmooth + 10.0 * std::sin(kTwoPi * m_huntPhase) + uniform(-4, 4));

    // The car rolls off with the revs and coasts back down.
    s.speedKph = follow(s.speedKph, std::max(0.0, s.rpm - 1250.0) * 0.03, 1.5);

    // Warm-up: a few minutes to the thermostat, which then holds it within a degree or two.
    if (s.coolantC < kWarmC)
        s.coolantC += (0.40 + 0.5 * throttle) * kDt;
    else
        s.coolantC = follow(s.coolantC, kWarmC + 1.5 * std::sin(kTwoPi * t / 45.0), 5.0);
    s.intakeC =
        follow(s.intakeC, m_ambientC + 0.2 * (s.coolantC - m_ambientC) - 0.06 * s.speedKph, 20.0);
    s.fuelC = follow(s.fuelC, m_ambientC + 0.25 * (s.coolantC - m_ambientC), 120.0);

    s.batteryVolts = 14.1 - 0.2 * coldness - 0.15 * throttle + uniform(-0.04, 0.04);

    // Air flow grows with revs and throttle; the sensors read it as a square-root voltage.
    const double airGps = 2.6 * (s.rpm / kWarmIdleRpm) * (0.3 + throttle) / 0.3;
    const double maf = 0.75 + 0.34 * std::sqrt(airGps);
    s.mafLeftVolts = maf + uniform(-0.01, 0.01);
    s.mafRightVolts = 0.985 * maf + uniform(-0.01, 0.01);

    stepOxygenLoop(t, throttle);

    // Injection follows air per revolution, enriched when cold, trimmed by the loop.
    const double baseMs = 0.5 + 0.58 * airGps / (std::max(s.rpm, 300.0) / 1000.0);
    const double enrich = 1.0 + 0.35 * coldness;
    s.injLeftMs = baseMs * enrich * s.afLeftPct / 100.0;
    s.injRightMs = 1.02 * baseMs * enrich * s.afRightPct / 100.0;

    const double revsFraction = std::clamp((s.rpm - kWarmIdleRpm) / 3250.0, 0.0, 1.0);
    s.timingDeg = 14.0 + 20.0 * revsFraction - 6.0 * throttle + uniform(-0.4, 0.4);
    s.idleValvePct = (32.0 + 18.0 * coldness) * (1.0 - 0.4 * std::min(1.0, throttle / 0.2));
    s.exhaustVolts =
        follow(s.exhaustVolts, 0.9 + 2.4 * throttle * revsFraction + 0.3 * (1 - coldness), 4.0);
}

quint8 EngineModel::registerByte(int reg) const
{
    const EngineState &s = m_state;
    switch (reg) {
    case 0x00:
        return high(wordOf(s.rpm / 12.5));
    case 0x01:
        return low(wordOf(s.rpm / 12.5));
    case 0x02:
        return high(wordOf(s.rpm / 8.0)); // reference revs, not shown by the program
    case 0x03:
        return low(wordOf(s.rpm / 8.0));
    case 0x04:
        return high(wordOf(s.mafLeftVolts / 0.005));
    case 0x05:
        return low(wordOf(s.mafLeftVolts / 0.005));
    case 0x06:
        return high(wordOf(s.mafRightVolts / 0.005));
    case 0x07:
        return low(wordOf(s.mafRightVolts / 0.005));
    case 0x08:
        return byteOf(s.coolantC + 50.0);
    case 0x09:
        return byteOf(s.o2LeftVolts / 0.01);
    case 0x0A:
        return byteOf(s.o2RightVolts / 0.01);
    case 0x0B:
        return byteOf(s.speedKph / 2.0);
    case 0x0C:
        return byteOf(s.batteryVolts / 0.08);
    case 0x0D:
        return byteOf(s.throttleVolts / 0.02);
    case 0x0F:
        return byteOf(s.fuelC + 50.0);
    case 0x11:
        return byteOf(s.intakeC + 50.0);
    case 0x12:
        return byteOf(s.exhaustVolts / 0.02);
    case 0x13:
        return (s.closedLoop ? 0x01 : 0x00) | (s.throttle < 0.02 ? 0x40 : 0x00);
    case 0x14:
        return high(wordOf(s.injLeftMs * 100.0));
    case 0x15:
        return low(wordOf(s.injLeftMs * 100.0));
    case 0x16:
        return byteOf(110.0 - s.timingDeg);
    case 0x17:
        return byteOf(s.idleValvePct * 2.0);
    case 0x1A:
        return byteOf(s.afLeftPct);
    case 0x1B:
        return byteOf(s.afRightPct);
    case 0x1C:
        return byteOf(s.afSelfLeftPct);
    case 0x1D:
        return byteOf(s.afSelfRightPct);
    case 0x1E:
        return s.rpm > 400.0 ? 0x10 : 0x00; // fuel pump relay on
    case 0x22:
        return high(wordOf(s.injRightMs * 100.0));
    case 0x23:
        return low(wordOf(s.injRightMs * 100.0));
    default:
        return 0x00;
    }
}

} // namespace vortana::ecusim
