#include "OpenFailure.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vortana::doctor {

namespace {
QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The programs of this user that hold the device open, from /proc.
QStringList holdersOf(const QString &device)
{
    QStringList holders;
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return holders;
    const QDir proc(QStringLiteral("/proc"));
    const QString self = QString::number(::getpid());
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        pid.toInt(&number);
        if (!number || pid == self)
            continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
            if (fd.symLinkTarget() != target)
                continue;
            QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
            const QString name = comm.open(QIODevice::ReadOnly)
                                     ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                     : QStringLiteral("?");
            holders << QStringLiteral("%1 (pid %2)").arg(name, pid);
            break;
        }
    }
    return holders;
}
} // namespace

OpenFailureReason ClassifyOpenFailure(const DeviceFacts &facts)
{
    if (facts.device.isEmpty())
        return {Failure::NoDevice, QStringLiteral("no device is set for this port")};
    if (!facts.exists)
        return {Failure::NoDevice, QStringLiteral("%1 does not exist").arg(facts.device)};
    const int denied = facts.accessErrno ? facts.accessErrno : facts.openErrno;
    if (denied == EACCES || denied == EPERM) {
        const QString group = facts.group.isEmpty() ? QStringLiteral("dialout") : facts.group;
        return {Failure::NoPermission,
                QStringLiteral("permission denied: %1 may be opened by the group %2, and this "
                               "user is not in it (sudo usermod -aG %2 $USER, then log in again)")
                    .arg(facts.device, group)};
    }
    if (facts.openErrno == EBUSY || facts.openErrno == 0) {
        const QString by = facts.holders.isEmpty() ? QStringLiteral("another program")
                                                   : facts.holders.join(QStringLiteral(", "));
        return {Failure::PortBusy, QStringLiteral("%1 is busy: held by %2").arg(facts.device, by)};
    }
    if (facts.openErrno == ENOENT || facts.openErrno == ENXIO || facts.openErrno == ENODEV)
        return {Failure::NoDevice,
                QStringLiteral("%1 is there but no device answers behind it (%2)")
                    .arg(facts.device, errnoText(facts.openErrno))};
    return {Failure::OpenFailed,
            QStringLiteral("%1 would not open: %2").arg(facts.device, errnoText(facts.openErrno))};
}

DeviceFacts LookAtDevice(const QString &device)
{
    DeviceFacts facts;
    facts.device = device;
    if (device.isEmpty())
        return facts;
    const QByteArray path = QFile::encodeName(device);
    struct stat info = {};
    facts.exists = ::stat(path.constData(), &info) == 0;
    if (!facts.exists)
        return facts;
    if (const group *owner = ::getgrgid(info.st_gid))
        facts.group = QString::fromLocal8Bit(owner->gr_name);
    if (::access(path.constData(), R_OK | W_OK) != 0)
        facts.accessErrno = errno;
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    else
        facts.openErrno = errno;
    facts.holders = holdersOf(device);
    return facts;
}

} // namespace vortana::doctor
