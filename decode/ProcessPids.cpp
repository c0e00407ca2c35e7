/*
 * Turns register bytes into the numbers and bar positions of the gauges, driven by one row per
 * register code. Bytes come in as numbers through DecodeBytes() or as text through
 * DecodeRegister(); both compute through numberOf(), which rounds once, and meet again in
 * showOnGauge(), which checks the limits and writes. The as-received readings are the exception on
 * the text path: their text goes to the gauge untouched. Nothing is kept between calls apart from
 * the lookup index.
 */
#include "ProcessPids.h"

#include "AppState.h"
#include "BitsOperation.h"
#include "EnglishUnits.h"
#include "NumberFormat.h"
#include "Rounding.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace vortana::ProcessPids {

namespace {
// Stands in rows whose checked is false, where the limits are not read.
constexpr double kNoLimit = 0.0;

// The bar's Value for a displayed number: halves to even, held within 32 bits
// (a number read back from text is always finite).
qint32 barValue(double shown, int factor)
{
    constexpr double kMin = std::numeric_limits<qint32>::min();
    constexpr double kMax = std::numeric_limits<qint32>::max();
    // The clamp has to come before the cast, because converting a double beyond the 32-bit range
    // is undefined.
    return static_cast<qint32>(std::clamp(RoundHalfEven(shown * factor), kMin, kMax));
}
} // namespace

// Ascending by code; gauges as the engine data screen numbers them.
const std::array<DecoderRow, 25> kDecoderRows = {{
    {0x00, 2, 1, Formula::EngineSpeed, 0, false, kNoLimit, kNoLimit, 1},
    {0x02, 2, 0, Formula::AssembleOnly, 0, false, kNoLimit, kNoLimit, 1},
    {0x04, 2, 2, Formula::AirFlowVolts, 2, true, 0.0, 5.11, 100},
    {0x06, 2, 3, Formula::AirFlowVolts, 2, true, 0.0, 5.11, 100},
    {0x08, 1, 12, Formula::Temperature, 0, true, -60.0, 351.0, 1},
    {0x09, 1, 6, Formula::OxygenVolts, 3, true, 0.0, 5.11, 100},
    {0x0A, 1, 7, Formula::OxygenVolts, 3, true, 0.0, 5.11, 100},
    {0x0B, 1, 5, Formula::VehicleSpeed, 0, true, 0.0, 221.0, 1},
    {0x0C, 1, 9, Formula::BatteryVolts, 2, true, 6.0, 18.01, 100},
    {0x0D, 1, 4, Formula::SensorVolts, 2, true, 0.0, 5.11, 100},
    {0x0F, 1, 10, Formula::Temperature, 0, true, -60.0, 151.0, 1},
    {0x11, 1, 13, Formula::Temperature, 0, true, -60.0, 221.0, 1},
    {0x12, 1, 11, Formula::SensorVolts, 2, true, 0.0, 5.11, 100},
    {0x13, 1, 0, Formula::ReceivedOnly, 0, false, kNoLimit, kNoLimit, 1},
    {0x14, 2, 14, Formula::InjectionMs, 2, true, 0.0, 131.0, 1},
    {0x16, 1, 16, Formula::TimingOffset, 0, true, -120.0, 121.0, 1},
    {0x17, 1, 8, Formula::IdleHalf, 0, true, 0.0, 101.0, 1},
    {0x1A, 1, 17, Formula::AsReceived, 0, true, 0.0, 256.0, 1},
    {0x1B, 1, 18, Formula::AsReceived, 0, true, 0.0, 256.0, 1},
    {0x1C, 1, 19, Formula::AsReceived, 0, true, 0.0, 256.0, 1},
    {0x1D, 1, 20, Formula::AsReceived, 0, true, 0.0, 256.0, 1},
    {0x1E, 1, 0, Formula::ReceivedOnly, 0, false, kNoLimit, kNoLimit, 1},
    {0x1F, 1, 0, Formula::ReceivedOnly, 0, false, kNoLimit, kNoLimit, 1},
    {0x21, 1, 0, Formula::ReceivedOnly, 0, false, kNoLimit, kNoLimit, 1},
    {0x22, 2, 15, Formula::InjectionMs, 2, true, 0.0, 131.0, 1},
}};

const DecoderRow *FindDecoder(quint8 code)
{
    // A direct index: the parser looks a code up for every register of every frame.
    static const auto index = [] {
        // Codes without a row stay null, so callers must test the answer; a quint8 cannot reach
        // past 256 entries.
        std::array<const DecoderRow *, 256> table{};
        for (const DecoderRow &row : kDecoderRows)
            table[row.code] = &row;
        return table;
    }();
    return index[code];
}

bool IsTwoByteRegister(quint8 reg)
{
    const DecoderRow *row = FindDecoder(reg);
    return row && row->bytes == 2;
}

bool IsSecondByteRegister(quint8 reg)
{
    // The test for 0 comes first because 0 - 1 would wrap to 255 in the quint8 parameter.
    return reg > 0 && IsTwoByteRegister(reg - 1);
}

namespace {
int hexDigitOrZero(const QString &text, qsizetype i)
{
    // A missing digit counts as 0, and a negative answer from HexDigit() is raised to 0.
    return i < text.size() ? std::max(0, BitsOperation::HexDigit(text.at(i))) : 0;
}

// The byte of a one-byte register, from its decimal text.
int decimalByte(const QString &text)
{
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - u'0');
        // Stopping here keeps a long run of digits from overflowing the int.
        if (value > 255)
            break;
    }
    return value;
}

// The number a register's bytes show, in the chosen units; none for a
// register shown nowhere or a unit choice the decoders do not know.
std::optional<FixedNumber> numberOf(const DecoderRow &row, double raw, double b,
                                    const UserChoices &units)
{
    double value = 0.0;
    // Two-byte rows use raw and one-byte rows b; the callers pass 0 for the other.
    switch (row.formula) {
    case Formula::EngineSpeed:
        // A raw count of 240 is 3000 rpm.
        value = raw * 12.5;
        break;
    case Formula::AirFlowVolts:
        value = raw * 5 * 0.001;
        break;
    case Formula::OxygenVolts:
        value = b * 10 * 0.001;
        break;
    case Formula::BatteryVolts:
        // A byte of 175 gives 14.00 V, and the row's factor of 100 then makes the bar value 1400.
        value = b * 80 * 0.001;
        break;
    case Formula::SensorVolts:
        value = b * 20 * 0.001;
        break;
    case Formula::InjectionMs:
        value = raw / 100;
        break;
    case Formula::IdleHalf:
        value = b / 2;
        break;
    case Formula::Temperature:
        // The unit text must match exactly; a byte of 130 is 80 C or 176 F.
        if (units.TemperatureUnit == QLatin1String("C"))
            value = b - 50;
        else if (units.TemperatureUnit == QLatin1String("F"))
            value = ToFahrenheit(b - 50);
        else
            return std::nullopt;
        break;
    case Formula::VehicleSpeed:
        if (units.SpeedUnit == QLatin1String("KPH"))
            value = b * 2;
        else if (units.SpeedUnit == QLatin1String("MPH"))
            value = ToMph(b * 2);
        else
            return std::nullopt;
        break;
    case Formula::TimingOffset:
        // A larger byte means a smaller angle: 95 shows 15 and 120 shows -10.
        value = 110 - b;
        break;
    case Formula::AsReceived:
        // Already a whole number, so there is nothing to round.
        return FixedNumber{qint64(b), false, 0};
    case Formula::AssembleOnly:
    case Formula::ReceivedOnly:
        return std::nullopt;
    }
    return RoundFixed(value, row.decimals);
}

// The text and the number it reads as onto the row's gauge.
void showOnGauge(const DecoderRow &row, const decode::EngineGauges &gauges, const QString &text,
                 double shown)
{
    // The bar follows the number as shown, not the unrounded value.
    const bool accepted = !row.checked || (shown >= row.low && shown < row.high);
    // An empty slot is skipped. Out of limits the text still goes out, but without a bar value;
    // the upper limit is exclusive, so coolant at 350 C gets a bar value and 351 does not.
    if (GaugeState *gauge = gauges.gauge(row.gauge))
        gauge->takeReading(
            text, accepted ? std::optional(barValue(shown, row.factor)) : std::nullopt, shown);
}
} // namespace

quint16 AssembleTwoBytes(const QString &high, const QString &low)
{
    // Each digit has its hex place: "0B" and "B8" give 11 * 256 + 11 * 16 + 8 = 3000.
    return static_cast<quint16>(4096 * hexDigitOrZero(high, 0) + 256 * hexDigitOrZero(high, 1) +
                                16 * hexDigitOrZero(low, 0) + hexDigitOrZero(low, 1));
}

void ShowReading(const DecoderRow &row, const decode::EngineGauges &gauges, const QString &text)
{
    showOnGauge(row, gauges, text, ReadBackNumber(text));
}

void ShowNumber(const DecoderRow &row, const decode::EngineGauges &gauges,
                const FixedNumber &number)
{
    showOnGauge(row, gauges, FormatFixed(number), number.value());
}

void DecodeBytes(const DecoderRow &row, quint8 high, quint8 low, const UserChoices &units,
                 const decode::EngineGauges &gauges)
{
    // A one-byte register brings its byte in high, and low is ignored.
    const double raw = row.bytes == 2 ? double(high * 256 + low) : 0.0;
    const double b = row.bytes == 2 ? 0.0 : double(high);
    // With no number the gauge is not touched and keeps what it last showed.
    if (const std::optional<FixedNumber> number = numberOf(row, raw, b, units))
        ShowNumber(row, gauges, *number);
}

const DecoderRow *DecoderOfGauge(int gauge)
{
    for (const DecoderRow &row : kDecoderRows) {
        // 0 marks rows that have no gauge, so asking for 0 must not match one of them.
        if (gauge != 0 && row.gauge == gauge)
            return &row;
    }
    return nullptr;
}

void DecodeRegister(const RegisterUnderDecoding &record, const UserChoices &units,
                    const decode::EngineGauges &gauges, quint8 code,
                    const std::function<void()> &yieldEvents)
{
    const DecoderRow *row = FindDecoder(code);
    if (row) {
        // Two-byte registers are read from the hex texts and one-byte ones from the decimal text;
        // an empty high text leaves the gauge alone.
        const bool present = row->bytes == 2 ? !record.RegisterHex.High.isEmpty()
                                             : !record.RegisterDec.High.isEmpty();
        if (present && row->formula == Formula::AsReceived) {
            ShowReading(*row, gauges, record.RegisterDec.High); // the text as it came
        } else if (present) {
            const bool twoBytes = row->bytes == 2;
            const double raw =
                twoBytes ? AssembleTwoBytes(record.RegisterHex.High, record.RegisterHex.Low) : 0.0;
            const double b = twoBytes ? 0.0 : decimalByte(record.RegisterDec.High);
            if (const std::optional<FixedNumber> number = numberOf(*row, raw, b, units))
                ShowNumber(*row, gauges, *number);
        }
    }
    // Runs for unknown codes and empty texts too, and comes last so the gauge is written before
    // the callback gets control.
    if (yieldEvents)
        yieldEvents();
}

} // namespace vortana::ProcessPids
