/*
 * Turns the [Car] section of an ini file into typed facts, and derives the speed correction and
 * the injector latency from them. ReadCarFacts runs a KeyReader over the keys: a key asked for
 * leaves an entry in facts.read, and a refused value leaves its typed field empty and a problem
 * text in that entry. The later queries need both, because an empty field alone cannot tell a
 * missing key from an unreadable one.
 */
#include "CarFacts.h"

#include "Flags.h"
#include "IniFile.h"

#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace vortana::car {

namespace {

constexpr double kMmPerInch = 25.4;

std::optional<double> positiveNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<int> wholeNumber(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Reads one key into its fact; the problem says what a good value looks like.
struct KeyReader
{
    const QString &path;
    CarFacts &facts;

    std::optional<QString> take(const char *key)
    {
        FactRead fact{QString::fromLatin1(key),
                      FindIniValue(QLatin1String(kCarSection), QLatin1String(key), path),
                      {}};
        // A key with a blank value counts as missing, so it is reported as not set instead of as a
        // problem.
        if (fact.text && fact.text->trimmed().isEmpty())
            fact.text.reset();
        // The entry goes in even when the key is missing, which keeps the list complete and gives
        // complain its target.
        facts.read.append(fact);
        return facts.read.constLast().text;
    }
    // Writes to the newest entry, so it has to run after the take of its own key and before the
    // next take.
    void complain(const QString &problem) { facts.read.last().problem = problem; }

    std::optional<TyreSize> tyre(const char *key)
    {
        const auto text = take(key);
        if (!text)
            return std::nullopt;
        const auto size = ParseTyre(*text);
        if (!size)
            complain(QStringLiteral("not a tyre size such as 205/55R16"));
        return size;
    }
    std::optional<double> number(const char *key, bool zeroAllowed = false)
    {
        const auto text = take(key);
        if (!text)
            return std::nullopt;
        bool ok = false;
        const double value = text->trimmed().toDouble(&ok);
        if (ok && std::isfinite(value) && (value > 0 || (zeroAllowed && value == 0)))
            return value;
        complain(zeroAllowed ? QStringLiteral("not a number of 0 or more")
                             : QStringLiteral("not a number above 0"));
        return std::nullopt;
    }
    std::optional<int> whole(const char *key, int low, int high)
    {
        const auto text = take(key);
        if (!text)
            return std::nullopt;
        const auto value = wholeNumber(*text, low, high);
        if (!value)
            complain(QStringLiteral("not a whole number from %1 to %2").arg(low).arg(high));
        return value;
    }
    QList<double> ratios(const char *key)
    {
        const auto text = take(key);
        QList<double> values;
        if (!text)
            return values;
        // split keeps empty parts, so a doubled or trailing comma fails the list like a bad number
        // does.
        for (const QString &part : text->split(u',')) {
            const auto ratio = positiveNumber(part);
            // One bad ratio drops the whole list, since a gear is known by its place: skipping the
            // middle of "3.321,x,1.308" would turn 1.308 into second gear.
            if (!ratio) {
                complain(QStringLiteral("not a list of ratios above 0, first gear first, "
                                        "such as 3.321,1.902,1.308,1.000"));
                return {};
            }
            values.append(*ratio);
        }
        return values;
    }
};

} // namespace

double TyreSize::circumferenceMm() const
{
    // The sidewall counts twice across the diameter. For 205/55R16: 16 x 25.4 = 406.4, plus 2 x
    // 205 x 55 / 100 = 225.5, gives 631.9 mm, or about 1985.2 mm round.
    return std::numbers::pi * (rim * kMmPerInch + 2 * width * aspect / 100);
}

std::optional<TyreSize> ParseTyre(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*/\\s*(\\d+(?:\\.\\d+)?)\\s*[A-Z]?R\\s*"
                       "(\\d+(?:\\.\\d+)?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const TyreSize size{match.captured(1).toDouble(), match.captured(2).toDouble(),
                        match.captured(3).toDouble()};
    // The pattern lets zeros through, as in "0/55R16"; refusing them here keeps the circumference
    // above 0, which matters when it becomes a divisor.
    if (size.width <= 0 || size.aspect <= 0 || size.rim <= 0)
        return std::nullopt;
    return size;
}

CarFacts ReadCarFacts(const QString &localIniPath)
{
    CarFacts facts;
    KeyReader reader{localIniPath, facts};
    // A missing key skips this block and leaves enabled at its default of false; an unreadable
    // flag also ends as false, but with a problem noted.
    if (const auto enabled = reader.take("Enabled")) {
        const auto flag = ParseFlag(*enabled);
        if (!flag)
            reader.complain(QStringLiteral("not True or False"));
        facts.enabled = flag.value_or(false);
    }
    // The order of these calls is the order of facts.read, and so of whatever lists the keys from
    // it.
    facts.tyre = reader.tyre("Tyre");
    facts.tyreStock = reader.tyre("TyreStock");
    facts.finalDrive = reader.number("FinalDrive");
    facts.finalDriveStock = reader.number("FinalDriveStock");
    facts.gears = reader.ratios("Gears");
    facts.speedFactor = reader.number("SpeedFactor");
    facts.injectorCc = reader.number("InjectorCc");
    facts.injectorLatencyMs = reader.number("InjectorLatencyMs", true);
    facts.cylinders = reader.whole("Cylinders", 1, 16);
    facts.injectionsPerCycle = reader.whole("InjectionsPerCycle", 1, 2);
    return facts;
}

namespace {
const FactRead *findFact(const CarFacts &facts, const char *key)
{
    for (const FactRead &fact : facts.read) {
        if (fact.key == QLatin1String(key))
            return &fact;
    }
    return nullptr;
}

bool unreadable(const CarFacts &facts, const char *key)
{
    const FactRead *fact = findFact(facts, key);
    // A missing key has no text and is therefore not unreadable, which lets the callers fall back
    // to a default for it.
    return fact && fact->text && !fact->problem.isEmpty();
}

// The ratio fitted / stock of one pair, 1 when neither is set.
template <typename T, typename Ratio>
std::optional<double> pairRatio(const CarFacts &facts, const std::optional<T> &fitted,
                                const char *fittedKey, const std::optional<T> &stock,
                                const char *stockKey, Ratio ratio, QString *why)
{
    // This has to come before the tests for set values: an unreadable key leaves its optional
    // empty too, so a pair with two bad values would otherwise pass as unchanged, with ratio 1.
    for (const char *key : {fittedKey, stockKey}) {
        if (unreadable(facts, key)) {
            if (why)
                *why = QStringLiteral("%1 is unreadable").arg(QLatin1String(key));
            return std::nullopt;
        }
    }
    if (!fitted && !stock)
        return 1.0;
    if (!fitted || !stock) {
        if (why)
            *why = QStringLiteral("%1 is set without %2")
                       .arg(QLatin1String(fitted ? fittedKey : stockKey),
                            QLatin1String(fitted ? stockKey : fittedKey));
        return std::nullopt;
    }
    return ratio(*fitted, *stock);
}
} // namespace

std::optional<double> CarFacts::speedCorrection(QString *why) const
{
    // A measured factor wins outright, even when the tyre or final drive keys are unreadable or
    // half set.
    if (speedFactor)
        return speedFactor;
    // An unreadable factor gives none instead of falling back to the ratios, so a typing error
    // does not quietly change the result.
    if (unreadable(*this, "SpeedFactor")) {
        if (why)
            *why = QStringLiteral("SpeedFactor is unreadable");
        return std::nullopt;
    }
    const auto tyres = pairRatio(
        *this, tyre, "Tyre", tyreStock, "TyreStock",
        [](const TyreSize &fitted, const TyreSize &stock) {
            return fitted.circumferenceMm() / stock.circumferenceMm();
        },
        why);
    if (!tyres)
        return std::nullopt;
    // A shorter final drive turns the speed sensor faster for the same road speed.
    const auto drive = pairRatio(
        *this, finalDrive, "FinalDrive", finalDriveStock, "FinalDriveStock",
        [](double fitted, double stock) { return stock / fitted; }, why);
    if (!drive)
        return std::nullopt;
    // With 205/60R16 fitted for 205/55R16 the tyres give 652.4 / 631.9 = 1.0324; a 4.3 final drive
    // in place of 3.9 gives 3.9 / 4.3 = 0.9070. Together that is about 0.936, so a gauge showing
    // 100 means a true 93.6.
    return *tyres * *drive;
}

std::optional<double> CarFacts::latencyMs(QString *why) const
{
    if (unreadable(*this, "InjectorLatencyMs")) {
        if (why)
            *why = QStringLiteral("InjectorLatencyMs is unreadable");
        return std::nullopt;
    }
    // None is kept for an unreadable value, so the caller can tell it from a missing key, which
    // yields 0.
    return injectorLatencyMs.value_or(0.0);
}

} // namespace vortana::car
