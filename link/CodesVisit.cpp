#include "CodesVisit.h"

#include "Clock.h"
#include "SerialLink.h"
#include "WireProtocol.h"

#include <algorithm>

namespace vortana::NISSANRequestReceive {

namespace {
// The longest the visit sleeps between two looks at the line and the clock: a
// bound that has passed is seen this soon, whatever clock the visit runs on.
constexpr int kLookMs = 20;
} // namespace

CodesVisit::CodesVisit(link::SerialLink &link, Clock &clock, VisitPlan::Kind kind,
                       UnitExchange::Limits limits, QObject *parent)
    : QObject(parent), m_link(&link), m_clock(clock), m_limits(limits), m_plan(kind)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CodesVisit::tick);
    connect(&link, &link::SerialLink::receiveNotification, this, [this] {
        if (m_exchange)
            takeBytes();
        afterStep();
    });
}

CodesVisit::~CodesVisit()
{
    cancel();
}

void CodesVisit::start()
{
    m_running = true;
    QTimer::singleShot(0, this, [this] {
        if (m_running && !m_exchange)
            begin(*m_plan.next());
    });
}

void CodesVisit::cancel()
{
    if (!m_running)
        return;
    m_running = false;
    m_timer.stop();
    // A command under way is stopped; an exchange already in its stop phase has sent it.
    if (m_exchange && !m_exchange->result().stopSent && m_link && m_link->isOpen())
        m_link->sendByte(kStopByte);
    m_exchange.reset();
}

void CodesVisit::begin(UnitCommand command)
{
    m_exchange.emplace(command, m_limits);
    if (!m_link || !m_link->isOpen()) {
        lineGone();
        return;
    }
    m_link->setReadLength(0);
    m_link->setReceiveThreshold(1);
    if (!m_link->discard()) {
        lineGone();
        return;
    }
    send(m_exchange->begin(m_clock.nowMs()));
    afterStep();
}

void CodesVisit::takeBytes()
{
    if (!m_link || !m_link->isOpen()) {
        lineGone();
        return;
    }
    const std::optional<QByteArray> bytes = m_link->read();
    if (!bytes) {
        lineGone();
        return;
    }
    for (const char c : *bytes) {
        send(m_exchange->take(quint8(c), m_clock.nowMs()));
        if (m_exchange->finished())
            return; // what follows belongs to no command: the next one drops it
    }
}

void CodesVisit::tick()
{
    if (!m_exchange)
        return;
    takeBytes();
    if (m_exchange && !m_exchange->finished())
        send(m_exchange->elapse(m_clock.nowMs()));
    afterStep();
}

void CodesVisit::send(const QByteArray &bytes)
{
    if (bytes.isEmpty() || !m_exchange)
        return;
    const bool sent = m_link && m_link->send(bytes);
    if (bytes.size() == 1 && quint8(bytes[0]) == kStopByte)
        m_exchange->stopSentAs(sent);
    else if (!sent)
        m_exchange->lineGone();
}

void CodesVisit::lineGone()
{
    if (m_exchange)
        m_exchange->lineGone();
}

// After every byte and every look: the next exchange once one is over, the
// end once the plan is, or the next look at the line.
void CodesVisit::afterStep()
{
    if (!m_running || !m_exchange)
        return;
    if (!m_exchange->finished()) {
        arm();
        return;
    }
    m_plan.took(m_exchange->result());
    m_exchange.reset();
    if (const std::optional<UnitCommand> next = m_plan.next()) {
        begin(*next);
        return;
    }
    m_running = false;
    m_timer.stop();
    if (m_link)
        m_link->setReceiveThreshold(0);
    emit finished();
}

void CodesVisit::arm()
{
    const qint64 left = m_exchange->deadlineMs() - m_clock.nowMs();
    m_timer.start(int(std::clamp<qint64>(left, 0, kLookMs)));
}

} // namespace vortana::NISSANRequestReceive
