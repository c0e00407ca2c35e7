/*
 * Holds the text forms of the simulator's options: the fault names, the register sets, and the
 * parsers for registers, stored codes, identity and wake-up bytes. Each parser returns an empty
 * optional on bad input and leaves the wording of the error to its caller. The hex fields of the
 * register, code and wake-up parsers go through one strict byte reader, while the identity is
 * checked as a whole by a pattern.
 */
#include "EcuOptions.h"

#include <QRegularExpression>

namespace vortana::ecusim {

namespace {

struct FaultRow
{
    Fault fault;
    const char *name;
};

// Serves both directions, name to fault and fault to name, and its order is the order FaultNames()
// lists. Names must be lower case, because ParseFault() lowers its input before comparing.
constexpr FaultRow kFaults[] = {
    {Fault::None, "none"},
    {Fault::Silent, "silent"},
    {Fault::WrongWakeReply, "wrong-wake"},
    {Fault::Late, "late"},
    {Fault::Garbage, "garbage"},
    {Fault::WrongLength, "wrong-length"},
    {Fault::Flood, "flood"},
    {Fault::HangUp, "hang-up"},
    {Fault::NoisyCodes, "noisy-codes"},
    {Fault::KeepsCodes, "keeps-codes"},
};

// Registers with a decoder, and the second bytes of the two-byte ones.
constexpr quint8 kDecodedRegisters[] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0F, 0x11,
    0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x21, 0x22, 0x23,
};

constexpr int kLastProbedRegister = 0x23;

// Accepts one or two characters, so "8" and "08" both give 8, while "100", "-1" and an empty
// string give nothing.
std::optional<int> parseHexByte(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    if (!ok || text.size() > 2 || value < 0 || value > 0xFF)
        return std::nullopt;
    return value;
}

} // namespace

RegisterSet DefaultOfferedRegisters()
{
    RegisterSet set;
    for (quint8 r : kDecodedRegisters)
        set.set(r);
    return set;
}

// Every number from 0 up to and including the last probed one, 0x00 to 0x23, which makes 36
// registers with or without a decoder.
RegisterSet AllRegisters()
{
    RegisterSet set;
    for (int r = 0; r <= kLastProbedRegister; ++r)
        set.set(r);
    return set;
}

// Gives an empty string for a fault that has no row in the table.
QString FaultName(Fault fault)
{
    for (const FaultRow &row : kFaults) {
        if (row.fault == fault)
            return QString::fromLatin1(row.name);
    }
    return {};
}

QStringList FaultNames()
{
    QStringList names;
    for (const FaultRow &row : kFaults)
        names << QString::fromLatin1(row.name);
    return names;
}

std::optional<Fault> ParseFault(const QString &name)
{
    const QString wanted = name.trimmed().toLower();
    for (const FaultRow &row : kFaults) {
        if (wanted == QLatin1String(row.name))
            return row.fault;
    }
    return std::nullopt;
}

// Takes one of three words or a list split at commas and blanks. "00-0D,0F,11" sets 14 + 1 + 1 =
// 16 registers; repeats and overlaps do no harm.
std::optional<RegisterSet> ParseRegisterList(const QString &text)
{
    const QString trimmed = text.trimmed().toLower();
    if (trimmed == QLatin1String("default"))
        return DefaultOfferedRegisters();
    if (trimmed == QLatin1String("all"))
        return AllRegisters();
    if (trimmed == QLatin1String("none"))
        return RegisterSet{};

    RegisterSet set;
    const QStringList items =
        trimmed.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    // An empty list is an error; a unit that offers nothing must be asked for with "none".
    if (items.isEmpty())
        return std::nullopt;
    for (const QString &item : items) {
        const QStringList bounds = item.split(QLatin1Char('-'));
        if (bounds.size() > 2)
            return std::nullopt;
        // An item without a dash splits into one part, so front and back are the same text and a
        // single register becomes a range of one.
        const std::optional<int> first = parseHexByte(bounds.front());
        const std::optional<int> last = parseHexByte(bounds.back());
        if (!first || !last || *first > *last)
            return std::nullopt;
        // The counter is an int because a quint8 would wrap after 0xFF and never end a range
        // reaching FF.
        for (int r = *first; r <= *last; ++r)
            set.set(r);
    }
    return set;
}

// A unit without faults still reports one pair, code 0x55 with 0 starts, so its answer frame
// carries two data bytes and is not empty.
StoredCodes NoFaultsStored()
{
    return {{0x55, 0}};
}

QByteArray DefaultIdentity()
{
    QByteArray bytes = QByteArray::fromHex("0004880000000000000000000000000000");
    // Appended as text, so these five go out as character codes ('5' as 0x35) and not as hex
    // digits.
    bytes += "50F00";
    return bytes;
}

// The code is hex and the start count decimal: "13:0,08:3" gives {0x13, 0} and {0x08, 3}, in the
// order typed. The limit on pairs matters because 128 of them would need 256 bytes, and the frame
// cuts its data at 255.
std::optional<StoredCodes> ParseStoredCodes(const QString &text)
{
    const QString trimmed = text.trimmed().toLower();
    if (trimmed == QLatin1String("none"))
        return NoFaultsStored();
    const QStringList items =
        trimmed.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    // One frame carries at most 127 pairs.
    if (items.isEmpty() || items.size() > 127)
        return std::nullopt;
    StoredCodes codes;
    for (const QString &item : items) {
        const QStringList parts = item.split(QLatin1Char(':'));
        const std::optional<int> code = parseHexByte(parts.front());
        // Exactly one colon is required; the count is converted only then, and the same flag
        // afterwards tells whether it was a number.
        bool ok = parts.size() == 2;
        const int starts = ok ? parts.back().toInt(&ok) : 0;
        if (!code || !ok || starts < 0 || starts > 0xFF)
            return std::nullopt;
        codes.append({quint8(*code), quint8(starts)});
    }
    return codes;
}

std::optional<QByteArray> ParseIdentity(const QString &text)
{
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("[,\\s]")));
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2}){1,255}$"));
    // Checked before converting because fromHex() skips characters that are not hex digits, which
    // would quietly shorten a mistyped identity. The pattern also refuses an odd digit and an
    // empty text, and its 255 is the most a frame's length byte can state.
    if (!hex.match(digits).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(digits.toLatin1());
}

// Separators are optional: "FF FF EF" and "FFFFEF" give the same three bytes. The order matters,
// since EcuModel matches them in sequence and derives its reply from the third: 0xFF - 0xEF =
// 0x10.
std::optional<std::array<quint8, 3>> ParseWakeBytes(const QString &text)
{
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("[,\\s]")));
    if (digits.size() != 6)
        return std::nullopt;
    std::array<quint8, 3> bytes{};
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> value = parseHexByte(digits.mid(i * 2, 2));
        if (!value)
            return std::nullopt;
        bytes[i] = static_cast<quint8>(*value);
    }
    return bytes;
}

} // namespace vortana::ecusim
