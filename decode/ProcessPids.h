#pragma once

#include "EngineGauges.h"
#include "NumberFormat.h"

#include <QString>

#include <array>

#include <functional>

namespace vortana {
struct RegisterUnderDecoding;
struct UserChoices;
} // namespace vortana

namespace vortana::ProcessPids {

// How a register's bytes become its engineering value.
enum class Formula
{
    EngineSpeed,  // raw x 12.5
    AirFlowVolts, // raw x 5 x 0.001
    AssembleOnly, // raw assembled and dropped
    OxygenVolts,  // b x 10 x 0.001
    BatteryVolts, // b x 80 x 0.001
    SensorVolts,  // b x 20 x 0.001
    InjectionMs,  // raw / 100
    IdleHalf,     // b / 2
    Temperature,  // "C": b - 50, "F": (b - 50) x 1.8 + 32
    VehicleSpeed, // "KPH": b x 2, "MPH": b x 2 x 0.621
    TimingOffset, // 110 - b
    AsReceived,   // the decimal text of the byte, unchanged
    ReceivedOnly, // received and shown nowhere
};

// One decoding operation: which register, which gauge (1 to 20, 0 none), how
// the value is computed and shown, and when it may move the bar.
struct DecoderRow
{
    quint8 code;
    int bytes; // 1, or 2 for a register whose second byte travels next
    int gauge; // ProgressBar number, 0 when nothing is shown
    Formula formula;
    int decimals; // digits after the point in the text
    bool checked; // false: every reading moves the bar
    double low;   // accepted displayed numbers: low <= n < high
    double high;
    int factor; // Value = n x factor, halves to even
};

extern const std::array<DecoderRow, 25> kDecoderRows;

// The row for a register code; null for a register without an operation.
const DecoderRow *FindDecoder(quint8 code);

// 0x00, 0x02, 0x04, 0x06, 0x14, 0x22: their second byte is the next register.
bool IsTwoByteRegister(quint8 reg);
// 0x01, 0x03, 0x05, 0x07, 0x15, 0x23: the second byte of the register before.
bool IsSecondByteRegister(quint8 reg);

// The four hex digits High then Low as an unsigned 16-bit number, first byte
// high; a missing or non-hex digit counts as 0.
quint16 AssembleTwoBytes(const QString &high, const QString &low);

// The row that shows on a gauge (1 to 20); null for another number.
const DecoderRow *DecoderOfGauge(int gauge);

// Writes a number's text onto the row's gauge and, within the accepted range,
// moves its bar to it; what a decoder does with the number it computed, and
// what a drive played back does with a number it logged.
void ShowReading(const DecoderRow &row, const decode::EngineGauges &gauges, const QString &text);

// A decoded number onto the row's gauge: its text formatted once, and the
// number that text reads as for the bar, the level and the session.
void ShowNumber(const DecoderRow &row, const decode::EngineGauges &gauges,
                const FixedNumber &number);

// Decodes a register from its bytes (the second ignored for a one-byte
// register) onto its gauge, in the chosen units: what DecodeRegister does
// with the same bytes as text, without the text.
void DecodeBytes(const DecoderRow &row, quint8 high, quint8 low, const UserChoices &units,
                 const decode::EngineGauges &gauges);

// Decodes the register in the record (RegisterHex / RegisterDec) onto its
// gauge, in the chosen units: writes Text, reads the shown number back and,
// within the accepted range, sets Value. Always ends by letting pending window
// events run. A code without an operation only yields.
void DecodeRegister(const RegisterUnderDecoding &record, const UserChoices &units,
                    const decode::EngineGauges &gauges, quint8 code,
                    const std::function<void()> &yieldEvents);

} // namespace vortana::ProcessPids
