#pragma once

#include "FaultCodes.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace vortana {
class Clock;
} // namespace vortana

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::NISSANRequestReceive {

// One visit to the unit (the codes and the identity, or an erase and the
// reading after it) driven by the event loop of the channel's thread: bytes
// as the channel announces them, bounds by a timer, one exchange after the
// other as VisitPlan says. Nothing blocks, so the screens go on painting and
// taking clicks while a slow, silent or flooding unit takes its time.
class CodesVisit : public QObject
{
    Q_OBJECT
public:
    CodesVisit(link::SerialLink &link, Clock &clock, VisitPlan::Kind kind,
               UnitExchange::Limits limits = {}, QObject *parent = nullptr);
    ~CodesVisit() override;

    // Sends the first command; finished() follows, never from inside start().
    void start();
    // Ends the visit at once: the stop goes out when a command was under way,
    // so the unit is left listening; finished() is not emitted.
    void cancel();
    bool running() const { return m_running; }

    const CodesReading &reading() const { return m_plan.reading(); }
    const ExchangeResult &erase() const { return m_plan.erase(); }

signals:
    void finished();

private:
    void begin(UnitCommand command);
    void takeBytes();
    void tick();
    void send(const QByteArray &bytes);
    void lineGone();
    void afterStep();
    void arm();

    QPointer<link::SerialLink> m_link;
    Clock &m_clock;
    UnitExchange::Limits m_limits;
    VisitPlan m_plan;
    std::optional<UnitExchange> m_exchange;
    QTimer m_timer;
    bool m_running = false;
};

} // namespace vortana::NISSANRequestReceive
