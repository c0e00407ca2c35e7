/*
 * Builds the spoken words of a gauge alert and turns such words into a plain ASCII file name part.
 */
#include "AlertWords.h"

#include <array>

namespace vortana::alerts {

namespace {

// By gauge number - 1, as the engine data screen orders them.
constexpr std::array<const char *, 20> kSpoken{
    "engine speed", "left air flow", "right air flow", "throttle",      "speed",
    "left oxygen",  "right oxygen",  "idle valve",     "battery",       "fuel temperature",
    "exhaust",      "coolant",       "intake",         "left injector", "right injector",
    "timing",       "left mixture",  "right mixture",  "left trim",     "right trim",
};

} // namespace

QString GaugeAlertWords(int gauge, bool low)
{
    // Numbers outside the table still get words: 21 low gives "gauge 21 low critical".
    const QString name = gauge >= 1 && gauge <= int(kSpoken.size())
                             ? QLatin1String(kSpoken[size_t(gauge - 1)])
                             : QStringLiteral("gauge %1").arg(gauge);
    return name + QLatin1String(low ? " low critical" : " critical");
}

QString FileCaption(const QString &words)
{
    QString caption;
    for (const QChar c : words) {
        // Other characters, non-ASCII letters included, act as separators, and a run of them gives
        // one dash: "oil (left) critical" becomes "oil-left-critical".
        if (c.isLetterOrNumber() && c.unicode() < 128)
            caption += c.toLower();
        else if (!caption.endsWith(u'-'))
            caption += u'-';
    }
    while (caption.endsWith(u'-'))
        caption.chop(1);
    // Words made of separators alone leave nothing once the dashes are cut.
    return caption.isEmpty() ? QStringLiteral("event") : caption;
}

} // namespace vortana::alerts
