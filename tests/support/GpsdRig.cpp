/*
 * Turns a course into NMEA text, writes it to a file in the rig's temporary folder and has gpsfake
 * replay it through gpsd. start() ends any earlier run, launches the process and then probes the
 * port until something accepts a connection. stop() ends the process and removes its leftover
 * socket; the destructor relies on it as well.
 */
#include "GpsdRig.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <cmath>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vortana::test {

namespace {

constexpr int kStartMs = 20'000; // gpsd takes well under a second; this only ends a hang

QByteArray sentence(const QByteArray &body)
{
    // The checksum is the XOR of the characters between '$' and '*', written as two uppercase hex
    // digits: a sum of 10 becomes "0A".
    quint8 sum = 0;
    for (const char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// ddmm.mmmmmm or dddmm.mmmmmm, and the hemisphere.
QByteArray angle(double degrees, int width, char positive, char negative)
{
    // The sign goes into the letter alone, so whole degrees and minutes come from the absolute
    // value. For -33.5 with width 2, whole is 33 and minutes 30, giving "3330.000000,S". Minutes
    // are padded to nine characters, so 5 becomes "05.000000".
    const double whole = std::floor(std::abs(degrees));
    const double minutes = (std::abs(degrees) - whole) * 60;
    return QByteArray::number(int(whole)).rightJustified(width, '0') +
           QByteArray::number(minutes, 'f', 6).rightJustified(9, '0') + ',' +
           (degrees < 0 ? negative : positive);
}

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool listening(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    // A completed connection is the whole test; it is closed again without sending anything.
    const bool ok =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QByteArray NmeaCourse(const QList<CoursePoint> &course, const QDateTime &start)
{
    QByteArray nmea;
    for (qsizetype i = 0; i < course.size(); ++i) {
        const CoursePoint &p = course[i];
        // Point i is stamped i seconds after start, in UTC, and the date follows if the course
        // runs past midnight.
        const QDateTime at = start.toUTC().addSecs(i);
        const QByteArray time = at.toString(QStringLiteral("HHmmss.00")).toLatin1();
        const QByteArray date = at.toString(QStringLiteral("ddMMyy")).toLatin1();
        const QByteArray where =
            angle(p.latitude, 2, 'N', 'S') + ',' + angle(p.longitude, 3, 'E', 'W');
        // A point without a fix still carries its position and speed; only the status fields mark
        // it, V and N here and quality 0 with no satellites in the GGA sentence.
        nmea += sentence("GPRMC," + time + ',' + (p.valid ? 'A' : 'V') + ',' + where + ',' +
                         QByteArray::number(p.knots, 'f', 2) + ",90.0," + date + ",,," +
                         (p.valid ? 'A' : 'N'));
        nmea += sentence("GPGGA," + time + ',' + where + ',' +
                         (p.valid ? "1,08,0.9" : "0,00,99.9") + ",30.0,M,40.0,M,,");
    }
    return nmea;
}

QString GpsdRig::missing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gpsfake")).isEmpty())
        return QStringLiteral("gpsfake is not installed (Debian's gpsd-clients)");
    // gpsd often sits in an sbin folder that an ordinary user's path leaves out, so those are
    // searched before the path itself.
    if (QStandardPaths::findExecutable(QStringLiteral("gpsd"), {"/usr/sbin", "/usr/local/sbin"})
            .isEmpty() &&
        QStandardPaths::findExecutable(QStringLiteral("gpsd")).isEmpty())
        return QStringLiteral("gpsd is not installed (Debian's gpsd)");
    return {};
}

quint16 GpsdRig::FreePort()
{
    // Binding to port 0 lets the kernel choose a free port, and getsockname() reads back which
    // one. The port is not held once the socket closes. The result is 0 if either call fails.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool GpsdRig::start(const QList<CoursePoint> &course, double cycleSeconds, quint16 port)
{
    stop();
    m_port = port ? port : FreePort();
    const QString log = m_folder.filePath(QStringLiteral("course.nmea"));
    QFile file(log);
    // The fixed start time makes the same course give the same file on each run.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(NmeaCourse(course, QDateTime(QDate(2027, 1, 3), QTime(12, 0), Qt::UTC))) < 0) {
        m_error = QStringLiteral("cannot write %1").arg(log);
        return false;
    }
    // Closing flushes the sentences to disk before gpsfake opens the file by name.
    file.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // gpsfake starts the gpsd it finds on the path.
    env.insert(QStringLiteral("PATH"),
               env.value(QStringLiteral("PATH")) + ":/usr/sbin:/usr/local/sbin");
    m_fake.setProcessEnvironment(env);
    m_fake.setStandardOutputFile(QProcess::nullDevice());
    // Kept in a file so that its text can go into m_error if gpsfake ends early.
    m_fake.setStandardErrorFile(m_folder.filePath(QStringLiteral("gpsfake.err")));
    // The course over and over (gpsfake's single pass hangs at its end); -n: gpsd
    // reads it at once, with no client yet.
    m_fake.start(QStringLiteral("gpsfake"), {"-n", "-q", "-c", QString::number(cycleSeconds), "-P",
                                             QString::number(m_port), log});
    QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        if (m_fake.state() == QProcess::NotRunning) {
            QFile errors(m_folder.filePath(QStringLiteral("gpsfake.err")));
            errors.open(QIODevice::ReadOnly);
            m_error =
                QStringLiteral("gpsfake ended: %1").arg(QString::fromLocal8Bit(errors.readAll()));
            return false;
        }
        // Success means the port accepts connections, so a caller can connect as soon as start()
        // returns.
        if (listening(m_port))
            return true;
        QThread::msleep(50);
    }
    m_error = QStringLiteral("gpsd did not listen on port %1").arg(m_port);
    return false;
}

void GpsdRig::stop()
{
    if (m_fake.state() == QProcess::NotRunning)
        return;
    // gpsfake ends its gpsd as it ends; it can wait on it for good, and then
    // leaves the control socket it named after itself.
    const qint64 pid = m_fake.processId();
    // gpsfake gets five seconds to end by itself and take gpsd with it; only then is it killed.
    m_fake.terminate();
    if (!m_fake.waitForFinished(5000))
        m_fake.kill();
    m_fake.waitForFinished(kStartMs);
    // The pid was read before the process ended, since processId() returns 0 afterwards.
    QFile::remove(QStringLiteral("/tmp/gpsfake-%1.sock").arg(pid));
}

} // namespace vortana::test
