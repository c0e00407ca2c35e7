#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace vortana::test {

// A real file system that fills up: a tiny tmpfs mounted on a temporary folder.
// Mounting needs root; without it reason() says why there is none, for QSKIP.
class FullDisk
{
public:
    explicit FullDisk(const char *size = "256k")
    {
        if (::geteuid() != 0) {
            m_reason = "mounting a small file system needs root";
            return;
        }
        if (!m_dir.isValid()) {
            m_reason = "no temporary folder";
            return;
        }
        const QByteArray options = QByteArray("size=") + size + ",mode=0755";
        if (::mount("vortana-test", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            m_reason = QByteArray("mounting a tmpfs failed: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const char *reason() const { return m_reason.constData(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Takes every free byte with a filler file; true once the disk says it is full.
    bool fill()
    {
        const int fd = ::open(QFile::encodeName(filePath(kFiller)).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        static const char chunk[4096] = {};
        while (::write(fd, chunk, sizeof chunk) > 0) {
        }
        while (::write(fd, chunk, 1) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    void release() { QFile::remove(filePath(kFiller)); }

private:
    inline static const QString kFiller = QStringLiteral(".filler");
    QTemporaryDir m_dir;
    QByteArray m_reason;
    bool m_mounted = false;
};

} // namespace vortana::test
