#pragma once

#include "AlertRules.h"
#include "AlertSettings.h"
#include "EventCapture.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vortana {
struct EngineGauges;
}

namespace vortana::alerts {

class Speaker;

// The alerts and event captures of one streaming session, fed the decoded
// frames and the passing time on the session's clock (seconds since it
// started). Each alert goes to the speaker (none: silent) and as one line to
// line ("vortana: alert: coolant critical"); a capture's early end (a full
// disk) goes to line too.
class AlertSession
{
public:
    struct Capture
    {
        QString logsFolder;
        QDateTime sessionStart;
        QList<drivelog::Column> columns;
        qint64 maxFolderBytes = 0;
        QList<drivelog::EventSource> events; // beyond the levels', as the drive log's
    };
    // shiftRpm is the shift light's engine speed, when it has one.
    AlertSession(const AlertSettings &settings, Speaker *speaker,
                 std::function<void(const QString &)> line, const Capture &capture,
                 std::optional<double> shiftRpm = std::nullopt);

    void frame(double seconds, const EngineGauges &gauges);
    void tick(double seconds);

private:
    void handle(const AlertStep &step, double seconds);

    AlertSettings m_settings;
    Speaker *m_speaker;
    std::function<void(const QString &)> m_line;
    std::optional<double> m_shiftRpm;
    AlertRules m_rules;
    std::unique_ptr<EventCapture> m_capture;
    std::array<Reading, 20> m_readings{};
};

} // namespace vortana::alerts
