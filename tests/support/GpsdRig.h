#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vortana::test {

// One point of a course, a second after the one before.
struct CoursePoint
{
    double latitude = 0;
    double longitude = 0;
    double knots = 0;
    bool valid = true; // false: the receiver reports no fix here
};

// The course as a receiver speaks it: an RMC and a GGA sentence per point, with
// their checksums, the first point at start.
QByteArray NmeaCourse(const QList<CoursePoint> &course, const QDateTime &start);

// A real gpsd fed by gpsd's own replay tool (gpsfake) on a free port of the
// loopback, serving a course. Stopped with the rig, which stops gpsd with it.
class GpsdRig
{
public:
    ~GpsdRig() { stop(); }

    // Why the rig cannot run here (no gpsfake or no gpsd), empty when it can.
    static QString missing();
    // A port of the loopback nothing listens on as this returns.
    static quint16 FreePort();

    // Serves the course over and over (a sentence each cycle seconds) on port, or on a
    // free port when 0, and returns once gpsd takes connections; false, with the
    // reason in error(), when it does not within seconds.
    bool start(const QList<CoursePoint> &course, double cycleSeconds, quint16 port = 0);
    void stop();

    quint16 port() const { return m_port; }
    QString error() const { return m_error; }

private:
    QTemporaryDir m_folder;
    QProcess m_fake;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace vortana::test
