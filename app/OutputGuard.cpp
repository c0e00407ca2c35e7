/*
 * Runs its checks from the home's own files to the run's inputs and returns the first problem as a
 * sentence. The path is examined with lstat, so a link is seen as itself and not as its target.
 */
#include "OutputGuard.h"

#include "Paths.h"

#include <QFile>

#include <sys/stat.h>

namespace vortana {

namespace {
// Compares device and inode, not spelling, so an input reached by another path, a hard link or a
// symbolic link still matches. An input that cannot be examined matches nothing.
bool sameFile(const struct stat &a, const QString &path)
{
    struct stat b = {};
    return ::stat(QFile::encodeName(path).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}
} // namespace

QString OutputFileProblem(const QString &option, const QString &path, const QString &home,
                          const QStringList &inputs)
{
    const QString named = option + u' ' + path;
    if (!home.isEmpty() && IsHomesOwnFile(home, path))
        return QStringLiteral("%1 is a file the program keeps in its home; give it a file of "
                              "its own.")
            .arg(named);
    const QByteArray native = QFile::encodeName(path);
    struct stat link = {};
    if (::lstat(native.constData(), &link) != 0)
        return {}; // a new file
    // Has to precede the regular-file test, which would also turn a link away but with a less
    // exact reason.
    if (S_ISLNK(link.st_mode))
        return QStringLiteral("%1 is a symbolic link; name the file itself.").arg(named);
    if (!S_ISREG(link.st_mode))
        return QStringLiteral("%1 is not a regular file; give it a file.").arg(named);
    for (const QString &input : inputs) {
        if (!input.isEmpty() && sameFile(link, input))
            return QStringLiteral("%1 is the file this run reads; give it a file of its own.")
                .arg(named);
    }
    return {};
}

} // namespace vortana
