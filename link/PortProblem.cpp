/*
 * Explains in words why a serial device would not open. LookAtPort gathers the facts by examining
 * the device file, trying to open it and searching /proc for programs that hold it.
 * ClassifyPortProblem then picks a kind and a message from those facts alone, touching no device,
 * with the first matching test deciding. HoldersOf offers the search for holders by itself.
 */
#include "PortProblem.h"

#include <QDir>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vortana::link {

namespace {
QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The pseudo-terminal's number, for /dev/pts/N; -1 for any other device.
int ptyIndex(const struct stat &device)
{
    // Unix 98 pseudo-terminal slaves: majors 136 to 143.
    const unsigned major = ::major(device.st_rdev);
    if (major < 136 || major > 143)
        return -1;
    // Each major covers 256 minors, so major 137 with minor 3 is /dev/pts/259.
    return int((major - 136) * 256 + ::minor(device.st_rdev));
}

// Whether the open file is the master side of pseudo-terminal `index`.
bool isMasterOf(const QDir &proc, const QString &pid, const QString &fd, int index)
{
    QFile info(proc.filePath(pid + QStringLiteral("/fdinfo/") + fd));
    if (index < 0 || !info.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : info.readAll().split('\n')) {
        // The kernel writes this line only for a master's descriptor; the number starts after the
        // ten characters of "tty-index:".
        if (line.startsWith("tty-index:"))
            return line.mid(10).trimmed().toInt() == index;
    }
    return false;
}

// The programs of this user that hold the device open, from /proc: those whose
// open file is this very device, whatever name they opened it by. The program
// at a pseudo-terminal's other end keeps it open too; it is the line, no holder.
QStringList holdersOf(const struct stat &device)
{
    QStringList holders;
    const int pty = ptyIndex(device);
    const QDir proc(QStringLiteral("/proc"));
    const QString self = QString::number(::getpid());
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        pid.toInt(&number);
        // Entries such as "self" or "sys" are not processes. This process is passed over, so its
        // own descriptors never show up as a holder.
        if (!number || pid == self)
            continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        // QDir::System is what lists descriptors that lead to devices. A process whose fd
        // directory may not be read gives an empty list and so is not named.
        const QStringList open = fds.entryList(QDir::System | QDir::NoDotAndDotDot);
        // One master descriptor is enough to pass over the whole process, even if it has the slave
        // side open as well.
        if (pty >= 0 && std::any_of(open.begin(), open.end(), [&](const QString &fd) {
                return isMasterOf(proc, pid, fd, pty);
            }))
            continue;
        for (const QString &fd : open) {
            struct stat open = {};
            // stat follows the descriptor's link to the device, and comparing device numbers
            // matches a holder that came through another path, such as a /dev/serial/by-id link.
            if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &open) != 0 ||
                !S_ISCHR(open.st_mode) || open.st_rdev != device.st_rdev)
                continue;
            QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
            const QString name = comm.open(QIODevice::ReadOnly)
                                     ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                     : QStringLiteral("?");
            holders << QStringLiteral("%1 (pid %2)").arg(name, pid);
            // One match is enough: a program with several descriptors on the device is named once.
            break;
        }
    }
    return holders;
}

} // namespace

QStringList HoldersOf(const QString &device)
{
    struct stat info = {};
    // Without this test a regular file would be searched for by a device number that means nothing
    // for it.
    if (device.isEmpty() || ::stat(QFile::encodeName(device).constData(), &info) != 0 ||
        !S_ISCHR(info.st_mode))
        return {};
    return holdersOf(info);
}

namespace {
PortProblem problem(PortProblem::Kind kind, const PortFacts &facts, const QString &reason)
{
    return {kind, facts.device, reason};
}
} // namespace

PortProblem ClassifyPortProblem(const PortFacts &facts)
{
    using Kind = PortProblem::Kind;
    // The order of the tests matters: a device that is unset, absent or no terminal is settled
    // before permissions, and permissions before busy, because the later messages assume the
    // earlier causes are ruled out.
    if (facts.device.isEmpty())
        return problem(Kind::Missing, facts, QStringLiteral("no device is set for this port"));
    if (!facts.exists)
        return problem(Kind::Missing, facts, QStringLiteral("%1 does not exist").arg(facts.device));
    if (facts.noTerminal)
        return problem(Kind::NotSerial, facts,
                       QStringLiteral("%1 is not a serial device: it is no terminal (a serial "
                                      "cable shows up as /dev/ttyUSB0, /dev/ttyACM0 or under "
                                      "/dev/serial/by-id/)")
                           .arg(facts.device));
    // The access check goes first, and the open error counts only when that check passed. The
    // three permission cases below share this value and run from narrow to general, so the last is
    // reached only when joining the group would help.
    const int denied = facts.accessErrno ? facts.accessErrno : facts.openErrno;
    if ((denied == EACCES || denied == EPERM) && facts.inGroup)
        return problem(Kind::NoPermission, facts,
                       QStringLiteral("permission denied: %1 does not let this user read and "
                                      "write it, though the user owns it or is in its group %2 "
                                      "(ls -l %1 shows its mode; sudo chmod ug+rw %1)")
                           .arg(facts.device, facts.group));
    // Joining root is no remedy anyone should take, and a group without read and
    // write bits gives its members nothing.
    if ((denied == EACCES || denied == EPERM) &&
        (facts.group == QLatin1String("root") || !facts.groupMayReadWrite))
        return problem(
            Kind::NoPermission, facts,
            QStringLiteral("permission denied: %1 belongs to the group %2, which "
                           "%3; joining a group will not help. Have the device given "
                           "to the group dialout with mode 0660 (a udev rule: "
                           "GROUP=\"dialout\", MODE=\"0660\")")
                .arg(facts.device, facts.group.isEmpty() ? QStringLiteral("?") : facts.group,
                     facts.groupMayReadWrite ? QStringLiteral("is for the system alone")
                                             : QStringLiteral("may not read and write it")));
    if (denied == EACCES || denied == EPERM) {
        const QString group = facts.group.isEmpty() ? QStringLiteral("dialout") : facts.group;
        return problem(Kind::NoPermission, facts,
                       QStringLiteral("permission denied: %1 may be opened by the group %2, and "
                                      "this user is not in it (sudo usermod -aG %2 $USER, then "
                                      "log in again)")
                           .arg(facts.device, group));
    }
    // An openErrno of 0 means the trial open worked or was not refused, so no other cause is left
    // and the port is reported as held, by name when holders were found.
    if (facts.openErrno == EBUSY || facts.openErrno == 0) {
        const QString by = facts.holders.isEmpty() ? QStringLiteral("another program")
                                                   : facts.holders.join(QStringLiteral(", "));
        return problem(Kind::Busy, facts,
                       QStringLiteral("%1 is busy: held by %2").arg(facts.device, by));
    }
    // The name exists, as tested above, yet opening it fails this way when its driver has no
    // hardware behind it.
    if (facts.openErrno == ENOENT || facts.openErrno == ENXIO || facts.openErrno == ENODEV)
        return problem(Kind::Missing, facts,
                       QStringLiteral("%1 is there but no device answers behind it (%2)")
                           .arg(facts.device, errnoText(facts.openErrno)));
    return problem(
        Kind::Other, facts,
        QStringLiteral("%1 would not open: %2").arg(facts.device, errnoText(facts.openErrno)));
}

PortFacts LookAtPort(const QString &device)
{
    PortFacts facts;
    facts.device = device;
    if (device.isEmpty())
        return facts;
    const QByteArray path = QFile::encodeName(device);
    struct stat info = {};
    // stat follows links, so a link whose target is gone counts as not existing.
    facts.exists = ::stat(path.constData(), &info) == 0;
    if (!facts.exists)
        return facts;
    if (const group *owner = ::getgrgid(info.st_gid))
        facts.group = QString::fromLocal8Bit(owner->gr_name);
    facts.groupMayReadWrite = (info.st_mode & S_IRGRP) && (info.st_mode & S_IWGRP);
    // The owner counts as a member here, since joining the group would not help either of them.
    // Supplementary groups are looked up only when this fails.
    facts.inGroup = ::geteuid() == info.st_uid || ::getegid() == info.st_gid;
    if (!facts.inGroup) {
        gid_t groups[256];
        // On failure, as with more than 256 groups, getgroups returns -1; the loop then does not
        // run and inGroup stays false.
        const int count = ::getgroups(256, groups);
        for (int i = 0; i < count; ++i)
            facts.inGroup = facts.inGroup || groups[i] == info.st_gid;
    }
    // access judges by the real user and group, while the open below uses the effective ones.
    // errno is copied at once because later calls may overwrite it.
    if (::access(path.constData(), R_OK | W_OK) != 0)
        facts.accessErrno = errno;
    // A file or a pipe is never opened here: that could wait, or change it.
    if (!S_ISCHR(info.st_mode)) {
        facts.noTerminal = true;
        return facts;
    }
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the device
    // from becoming this process's controlling terminal.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        // Catches character devices that open but are no terminal, such as /dev/null.
        facts.noTerminal = ::isatty(fd) == 0;
        ::close(fd);
    } else {
        facts.openErrno = errno;
    }
    // A failed open leaves noTerminal false, so holders are searched for in that case too, which
    // is what lets a busy port name them.
    if (!facts.noTerminal)
        facts.holders = holdersOf(info);
    return facts;
}

PortProblem DescribePortProblem(const QString &device)
{
    return ClassifyPortProblem(LookAtPort(device));
}

} // namespace vortana::link
