#pragma once

#include "AlertRules.h"
#include "AlertSettings.h"
#include "EventCapture.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vortana::decode {
struct EngineGauges;
} // namespace vortana::decode

namespace vortana::alerts {

class Speaker;

// The alerts and event captures of one streaming session, fed the decoded
// frames and the passing time on the session's clock (seconds since it
// started). It watches the columns of the session's drive log: the gauges the
// stream carries and the readings of their own (the car's computed ones). Each alert goes to the
// speaker (none: silent) and as one line to line ("vortana: alert: coolant critical"); a capture's
// early end (a full disk) goes to line too.
class AlertSession
{
public:
    struct Capture
    {
        QString logsFolder;
        QDateTime sessionStart;
        QList<drivelog::Column> columns; // the drive log's: watched, and written
        qint64 maxFolderBytes = 0;
        QList<drivelog::EventSource> events; // beyond the levels', as the drive log's
    };
    // shiftRpm is the shift light's engine speed, when it has one.
    AlertSession(const AlertSettings &settings, Speaker *speaker,
                 std::function<void(const QString &)> line, const Capture &capture,
                 std::optional<double> shiftRpm = std::nullopt);

    void frame(double seconds, const decode::EngineGauges &gauges);
    void tick(double seconds);

private:
    void handle(const AlertStep &step, double seconds);

    AlertSettings m_settings;
    Speaker *m_speaker;
    std::function<void(const QString &)> m_line;
    std::optional<double> m_shiftRpm;
    QList<drivelog::Column> m_columns;
    AlertRules m_rules;
    std::unique_ptr<EventCapture> m_capture;
    std::vector<Reading> m_readings; // per column
};

} // namespace vortana::alerts
