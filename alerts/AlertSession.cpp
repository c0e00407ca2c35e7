/*
 * Feeds one session's gauge states to the alert rules and to the optional event capture. A frame
 * updates one reading per column, picks a trigger for the capture, then runs the rules; handle()
 * passes the outcome to the capture, the line callback and the speaker. Columns, words and
 * readings share one index, which ties a rule's id to its column.
 */
#include "AlertSession.h"

#include "AlertWords.h"
#include "EngineGauges.h"
#include "GaugeDescription.h"
#include "Speaker.h"

namespace vortana::alerts {

namespace {

// A gauge's words are its own; a reading of its own (a computed one) says its
// caption, the header without its unit.
QString wordsOf(const drivelog::Column &column, bool low)
{
    if (column.gauge != 0)
        return GaugeAlertWords(column.gauge, low);
    // "Boost [kPa]" gives "boost critical"; a header without a unit is taken whole.
    const qsizetype unit = column.header.lastIndexOf(QLatin1String(" ["));
    const QString caption = unit > 0 ? column.header.left(unit) : column.header;
    return caption.toLower() + QLatin1String(low ? " low critical" : " critical");
}

QStringList wordsOf(const QList<drivelog::Column> &columns, bool low)
{
    QStringList words;
    for (const drivelog::Column &column : columns)
        words << wordsOf(column, low);
    return words;
}

} // namespace

// The rules take their words from m_columns, so that member has to stay declared before m_rules.
// Empty shift words keep the shift unsaid when it is switched off or has no engine speed.
AlertSession::AlertSession(const AlertSettings &settings, Speaker *speaker,
                           std::function<void(const QString &)> line, const Capture &capture,
                           std::optional<double> shiftRpm)
    : m_settings(settings), m_speaker(speaker), m_line(std::move(line)), m_shiftRpm(shiftRpm),
      m_columns(capture.columns),
      m_rules(wordsOf(m_columns, false), wordsOf(m_columns, true),
              settings.shift && shiftRpm ? QStringLiteral("shift") : QString()),
      m_readings(m_columns.size())
{
    if (settings.capture)
        m_capture =
            std::make_unique<EventCapture>(capture.logsFolder, capture.sessionStart,
                                           capture.columns, capture.maxFolderBytes, capture.events);
}

void AlertSession::frame(double seconds, const decode::EngineGauges &gauges)
{
    QString trigger;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const drivelog::Column &column = m_columns[i];
        const GaugeState *state =
            column.gauge != 0 ? gauges.gauge(column.gauge) : column.reading.data();
        // A column without a state keeps its previous reading, so a gap does not look like a new
        // critical level.
        if (!state)
            continue;
        Reading &reading = m_readings[size_t(i)];
        const Level before = reading.level;
        reading.level = state->level();
        const std::optional<double> shown = state->Reading();
        const std::optional<double> below = state->levels().criticalBelow;
        reading.low = reading.level == Level::Critical && shown && below && *shown < *below;
        // When two columns turn critical in one frame, the earlier one names the capture. This
        // ignores the rules' 10 s re-arming, so a level that returns sooner still triggers a
        // capture while nothing is said.
        if (reading.level == Level::Critical && before != Level::Critical && trigger.isEmpty())
            trigger = wordsOf(column, reading.low);
    }
    bool shiftLit = false;
    if (m_shiftRpm)
        if (const GaugeState *rpm = gauges.gauge(decode::EngineSpeedGauge()); rpm && rpm->Reading())
            shiftLit = *rpm->Reading() >= *m_shiftRpm;
    // The capture goes first, so a failure it notices on this row is reported by the handle() call
    // below.
    if (m_capture)
        m_capture->addRow(seconds, gauges, trigger);
    handle(m_rules.frame(seconds, m_readings, shiftLit), seconds);
}

void AlertSession::tick(double seconds)
{
    if (m_capture)
        m_capture->tick(seconds);
    handle(m_rules.tick(seconds), seconds);
}

void AlertSession::handle(const AlertStep &step, double seconds)
{
    // Losses and capture failures are handled before the enabled check, since captures also run
    // with alerts off.
    if (step.linkLost && m_capture)
        m_capture->addLoss(seconds, AlertRules::kLinkLost);
    if (m_capture)
        if (const std::optional<QString> failure = m_capture->takeFailure())
            m_line(*failure);
    if (!step.say || !m_settings.enabled)
        return;
    m_line(QStringLiteral("alert: ") + *step.say);
    if (m_speaker)
        m_speaker->say(*step.say);
}

} // namespace vortana::alerts
