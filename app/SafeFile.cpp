#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vortana {

namespace {

FileFaults::Injector &injector()
{
    static FileFaults::Injector hook;
    return hook;
}

int injected(FileFaults::Step step)
{
    return injector() ? injector()(step) : 0;
}

// Our own temporary files: "<name>.saving-XXXXXX".
const QString kOwnInfix = QStringLiteral(".saving-");
constexpr int kRandomLength = 6;

bool isAlphaNumeric(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

QString randomSuffix()
{
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < kRandomLength; ++i)
        suffix += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
    return suffix;
}

// The file a save really replaces: the target of a symbolic link.
QString finalPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return info.symLinkTarget();
    return info.absoluteFilePath();
}

void removeLeftovers(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    const QStringList candidates =
        dir.entryList({fileName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &candidate : candidates) {
        // Only regular files: a link of that name is not something a save made.
        const QFileInfo info(dir.filePath(candidate));
        if (!info.isSymLink() && IsLeftoverOfSave(fileName, candidate))
            QFile::remove(info.absoluteFilePath());
    }
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Writes every byte or returns the error; a write that stores nothing counts as a full disk.
int writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= n;
    }
    return 0;
}

int syncFolder(const QString &folder)
{
    if (const int fault = injected(FileFaults::Step::SyncFolder))
        return fault;
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; that says nothing about the rename.
    return result == EINVAL || result == ENOTSUP ? 0 : result;
}

} // namespace

void FileFaults::SetInjectorForTests(Injector hook)
{
    injector() = std::move(hook);
}

bool IsLeftoverOfSave(const QString &fileName, const QString &candidate)
{
    if (!candidate.startsWith(fileName + QLatin1Char('.')))
        return false;
    QString suffix = candidate.mid(fileName.size() + 1);
    const bool own = candidate.mid(fileName.size()).startsWith(kOwnInfix);
    if (own)
        suffix = candidate.mid(fileName.size() + kOwnInfix.size());
    if (suffix.size() != kRandomLength ||
        !std::all_of(suffix.begin(), suffix.end(), isAlphaNumeric))
        return false;
    if (own)
        return true;
    // The toolkit's random names mix letters of both cases and digits; a name of
    // one kind only ("backup", "201231") or a capitalised word ("Backup") is more
    // likely a copy the user made, and is left alone.
    auto any = [&](bool (QChar::*test)() const) {
        return std::any_of(suffix.begin(), suffix.end(), [&](QChar c) { return (c.*test)(); });
    };
    const int kinds =
        int(any(&QChar::isLower)) + int(any(&QChar::isUpper)) + int(any(&QChar::isDigit));
    const bool capitalisedWord =
        suffix[0].isUpper() &&
        std::all_of(suffix.begin() + 1, suffix.end(), [](QChar c) { return c.isLower(); });
    return kinds >= 2 && !capitalisedWord;
}

void RemoveSaveLeftovers(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(finalPath(path));
    removeLeftovers(info.absolutePath(), info.fileName());
}

bool IsRegularFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes, QString *why)
{
    auto fail = [why](const QString &reason, int fd = -1) -> std::optional<QByteArray> {
        if (fd >= 0)
            ::close(fd);
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file named"));
    // Without O_NONBLOCK opening a named pipe would wait for a writer forever.
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(QStringLiteral("not a regular file (a device, a pipe or a folder)"), fd);
    const QString tooLarge = QStringLiteral("larger than %1 bytes").arg(maxBytes);
    if (st.st_size > maxBytes)
        return fail(tooLarge, fd);
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)), fd);
        if (bytes.size() + n > maxBytes)
            return fail(tooLarge, fd);
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

bool ReplaceFileContents(const QString &path, const QByteArray &contents, QString *why)
{
    const auto failWith = [why](int error) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(error));
        return false;
    };
    if (path.isEmpty())
        return failWith(ENOENT);
    const QString target = finalPath(path);
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    struct stat old
    {
    };
    const bool existed = ::stat(nativePath(target).constData(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) {
        if (why)
            *why = QStringLiteral("not a regular file");
        return false;
    }

    removeLeftovers(folder, info.fileName());

    QString temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + kOwnInfix + randomSuffix();
        // A new file gets the usual rights; a replaced one keeps its own below.
        fd = ::open(nativePath(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    existed ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return failWith(errno);
    }
    if (fd < 0)
        return failWith(EEXIST);

    auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(nativePath(temporary).constData());
        return failWith(error);
    };
    if (existed && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno);

    if (const int fault = injected(FileFaults::Step::Write)) {
        writeAll(fd, contents.constData(), contents.size() / 2);
        return fail(fault);
    }
    if (const int error = writeAll(fd, contents.constData(), contents.size()))
        return fail(error);
    // The disk may only now find it has no room for what the writes buffered.
    if (const int fault = injected(FileFaults::Step::Sync))
        return fail(fault);
    if (::fsync(fd) != 0)
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);

    if (const int fault = injected(FileFaults::Step::Rename))
        return fail(fault);
    if (::rename(nativePath(temporary).constData(), nativePath(target).constData()) != 0)
        return fail(errno);
    // Until the folder is synced a power cut may bring the old file back; the
    // save is only told as done once the new one is there to stay.
    if (const int error = syncFolder(folder))
        return failWith(error);
    return true;
}

bool AppendWholeLine(const QString &path, const QByteArray &line)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = nativePath(path);
    int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    // A file made here and left empty by a failed write (a full disk) is taken away
    // again: an empty log would say nothing went wrong.
    bool made = false;
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(native.constData(),
                    O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
        made = fd >= 0;
    }
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const off_t before = st.st_size;
    ssize_t written = 0;
    if (injected(FileFaults::Step::Append)) {
        written = ::write(fd, line.constData(), size_t(line.size() / 2));
    } else {
        do
            written = ::write(fd, line.constData(), size_t(line.size()));
        while (written < 0 && errno == EINTR);
    }
    const bool whole = written == line.size();
    if (!whole && written > 0) {
        // Half a line would run into the next one; take it back.
        if (::ftruncate(fd, before) != 0) {
            ::close(fd);
            return false;
        }
    }
    if (whole)
        ::fdatasync(fd);
    const bool closed = ::close(fd) == 0;
    if (!whole && made)
        ::unlink(native.constData());
    return closed && whole;
}

} // namespace vortana
