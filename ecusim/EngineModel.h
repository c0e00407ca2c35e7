#pragma once

#include <QtGlobal>

namespace vortana::ecusim {

// What the engine is doing, in engineering units.
struct EngineState
{
    double rpm = 0;
    double throttle = 0; // 0 closed to 1 wide open
    double throttleVolts = 0;
    double coolantC = 0;
    double intakeC = 0;
    double fuelC = 0;
    double batteryVolts = 0;
    double o2LeftVolts = 0;
    double o2RightVolts = 0;
    double speedKph = 0;
    double mafLeftVolts = 0;
    double mafRightVolts = 0;
    double injLeftMs = 0;
    double injRightMs = 0;
    double timingDeg = 0; // before top dead centre
    double idleValvePct = 0;
    double afLeftPct = 100;
    double afRightPct = 100;
    double afSelfLeftPct = 100;
    double afSelfRightPct = 100;
    double exhaustVolts = 0;
    bool closedLoop = false;
};

// A running engine that starts cold at time 0, idles and now and then blips the
// throttle. Time only moves forward, in fixed steps, so a seed gives the same run
// whatever the pattern of calls.
class EngineModel
{
public:
    static constexpr int kStepMs = 10;

    explicit EngineModel(quint64 seed = 1, double ambientC = 18.0);

    // Runs the engine up to the given time; earlier times are ignored.
    void advanceTo(qint64 ms);
    qint64 timeMs() const { return m_steps * kStepMs; }
    const EngineState &state() const { return m_state; }

    // The raw byte the unit reports in register reg, scaled the way the program
    // decodes it. Two-byte values put their high byte first (0x00, then 0x01).
    quint8 registerByte(int reg) const;

private:
    double uniform(double low, double high);
    void step();
    double throttleAt(double t);
    void stepOxygenLoop(double t, double throttle);

    quint64 m_random = 0;
    qint64 m_steps = 0;
    double m_ambientC = 18.0;
    EngineState m_state;

    // Internal dynamics.
    double m_rpmSmooth = 0;
    double m_o2PhaseLeft = 0;
    double m_o2PhaseRight = 0;
    double m_nextBlipAt = 0;
    double m_blipStart = -1;
    double m_blipPeak = 0;
    double m_blipHold = 0;
    double m_selfLearnLeft = 0;
    double m_selfLearnRight = 0;
    double m_huntPhase = 0;
};

} // namespace vortana::ecusim
