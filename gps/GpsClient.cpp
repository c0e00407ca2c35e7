/*
 * Keeps a connection to gpsd on a background thread and hands callers the newest position without
 * making them wait for the network. The thread connects, watches reports and pauses before each
 * new try, writing what it finds into a Shared block under one mutex; callers copy readings out
 * under the same mutex. The condition variable works both ways: it wakes callers waiting for a
 * fix, and it cuts the thread's pause short when the client is destroyed. Client and thread each
 * own Shared, so it lasts until the later of the two is done.
 */
#include "GpsClient.h"

#include <gps.h>

#include <QByteArray>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace vortana::gps {

using Clock = std::chrono::steady_clock;

const QString kNotYet = QStringLiteral("not connected yet");

struct GpsClient::Shared
{
    const QByteArray host;
    const QByteArray port;
    const std::chrono::milliseconds retry;
    const std::chrono::milliseconds staleAfter;

    Shared(QByteArray host, QByteArray port, std::chrono::milliseconds retry,
           std::chrono::milliseconds staleAfter)
        : host(std::move(host)), port(std::move(port)), retry(retry), staleAfter(staleAfter)
    {}

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stop = false;             // guarded by mutex
    bool connected = false;        // guarded by mutex
    QString problem;               // guarded by mutex
    std::optional<GpsFix> fix;     // guarded by mutex
    Clock::time_point fixReceived; // guarded by mutex

    // The caller must already hold the mutex, which is not recursive.
    GpsReading readingLocked() const
    {
        if (!connected)
            return {};
        // Age is judged when asked, on a steady clock that system time changes do not move. With
        // the default 3 s, a fix received 3.5 s ago reads as NoFix though it is still stored.
        if (!fix || Clock::now() - fixReceived > staleAfter)
            return {GpsStatus::NoFix, std::nullopt};
        return {GpsStatus::Fix, fix};
    }

    void run();
    void watch(gps_data_t &data);
    void lost(const QString &why)
    {
        std::lock_guard lock(mutex);
        connected = false;
        fix.reset();
        problem = why;
        changed.notify_all();
    }
    // False once the client is gone.
    bool pause()
    {
        std::unique_lock lock(mutex);
        // The predicate covers a stop set before the wait began, whose notification would
        // otherwise be missed for a whole retry period.
        return !changed.wait_for(lock, retry, [this] { return stop; });
    }
    bool stopping() const
    {
        std::lock_guard lock(mutex);
        return stop;
    }
};

namespace {

// libgps leaves the reason in errno: its own negative codes or the system's.
QString errorText()
{
    return QString::fromLocal8Bit(errno < 0 ? gps_errstr(errno) : std::strerror(errno));
}

std::optional<GpsFix> fixOf(const gps_data_t &data)
{
    const gps_fix_t &fix = data.fix;
    // The coordinates are checked besides the mode, so a NaN never gets out as a position.
    if (fix.mode < MODE_2D || !std::isfinite(fix.latitude) || !std::isfinite(fix.longitude))
        return std::nullopt;
    GpsFix out;
    out.latitude = fix.latitude;
    out.longitude = fix.longitude;
    out.speed = std::isfinite(fix.speed) ? fix.speed : std::nan("");
    out.mode = fix.mode;
    // Widened before multiplying so the milliseconds fit even where time_t has 32 bits: 1700000000
    // s and 250000000 ns give 1700000000250.
    if ((data.set & TIME_SET) && fix.time.tv_sec > 0)
        out.timeMs = qint64(fix.time.tv_sec) * 1000 + fix.time.tv_nsec / 1000000;
    return out;
}

} // namespace

void GpsClient::Shared::run()
{
    while (!stopping()) {
        gps_data_t data{};
        const int opened = gps_open(host.constData(), port.constData(), &data);
        if (opened != 0) {
            lost(errorText());
        } else {
            // Returns when the connection is lost or the client is gone; either way the handle is
            // closed here, so watch() must not close it.
            watch(data);
            gps_close(&data);
        }
        if (!pause())
            return;
    }
}

void GpsClient::Shared::watch(gps_data_t &data)
{
    if (gps_stream(&data, WATCH_ENABLE | WATCH_JSON, nullptr) != 0) {
        lost(errorText());
        return;
    }
    {
        std::lock_guard lock(mutex);
        // Set before any report has come, so readings go from NoGpsd to NoFix until the first
        // position.
        connected = true;
        problem.clear();
        changed.notify_all();
    }
    while (!stopping()) {
        // A quarter of a second at most, so the end of the client is seen soon.
        errno = 0;
        // False means either a quiet quarter second or an error, and only errno tells them apart.
        // It is cleared first so that an old value is not taken for a lost connection.
        if (!gps_waiting(&data, 250000)) {
            if (errno != 0 && errno != EINTR && errno != EAGAIN) {
                lost(errorText());
                return;
            }
            continue;
        }
        errno = 0;
        const int read = gps_read(&data, nullptr, 0);
        if (read < 0) {
            lost(errno == 0 ? QStringLiteral("gpsd closed the connection") : errorText());
            return;
        }
        if (read == 0 || !(data.set & MODE_SET))
            continue; // a report of another kind: the sky, the devices, the version
        std::lock_guard lock(mutex);
        // A report without a usable position empties the fix at once, rather than leaving the last
        // one to age out.
        fix = fixOf(data);
        fixReceived = Clock::now();
        changed.notify_all();
    }
}

GpsClient::GpsClient(const GpsSettings &settings, std::chrono::milliseconds retry,
                     std::chrono::milliseconds staleAfter)
    : m_shared(std::make_shared<Shared>(settings.host.toUtf8(), QByteArray::number(settings.port),
                                        retry, staleAfter))
{
    // Needs no lock, as the thread does not exist yet.
    m_shared->problem = kNotYet;
    // Detached so that the destructor never has to join a thread blocked in gps_open(); the
    // captured pointer keeps Shared alive for it.
    std::thread([shared = m_shared] { shared->run(); }).detach();
}

GpsClient::~GpsClient()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->stop = true;
    m_shared->changed.notify_all();
}

GpsReading GpsClient::latest() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->readingLocked();
}

QString GpsClient::problem() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->connected ? QString() : m_shared->problem;
}

GpsReading GpsClient::waitForFix(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_shared->mutex);
    // Only a fix ends the wait early. While gpsd is away the wait runs to the timeout, as a retry
    // may still succeed.
    m_shared->changed.wait_for(
        lock, timeout, [this] { return m_shared->readingLocked().status == GpsStatus::Fix; });
    return m_shared->readingLocked();
}

GpsCheck CheckGps(const GpsSettings &settings, std::chrono::milliseconds timeout)
{
    const GpsClient client(settings);
    const GpsReading reading = client.waitForFix(timeout);
    const QString where = QStringLiteral("%1:%2").arg(settings.host).arg(settings.port);
    const QString empty = QStringLiteral("; the drive log's GPS columns stay empty");
    switch (reading.status) {
    case GpsStatus::NoGpsd:
        return {reading.status,
                QStringLiteral("no gpsd at %1 (%2)%3").arg(where, client.problem(), empty)};
    case GpsStatus::NoFix:
        return {reading.status, QStringLiteral("gpsd at %1 answers but has no fix (no receiver, or "
                                               "no sky in view)%2")
                                    .arg(where, empty)};
    case GpsStatus::Fix:
        break;
    }
    // Reached with Fix only, which readingLocked() never returns without a position. The host goes
    // in last, so a "%1" in it is not filled by a later arg().
    return {reading.status, QStringLiteral("fix at %1, %2 (%3D) from gpsd at %4")
                                .arg(reading.fix->latitude, 0, 'f', 7)
                                .arg(reading.fix->longitude, 0, 'f', 7)
                                .arg(reading.fix->mode)
                                .arg(where)};
}

QString StatusName(GpsStatus status)
{
    switch (status) {
    case GpsStatus::NoGpsd:
        return QStringLiteral("no gpsd");
    case GpsStatus::NoFix:
        return QStringLiteral("no fix");
    case GpsStatus::Fix:
        break;
    }
    return QStringLiteral("fix");
}

} // namespace vortana::gps
