/*
 * Path helpers for the home folder: finding names on disk without regard to case, telling whether
 * a path belongs to the home, and filling a new home from another. Lookups by name go through
 * ResolvePath, while the ownership test first follows links on both sides so that two spellings of
 * one place compare equal. Nothing is cached; each call asks the file system again.
 */
#include "Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace vortana {

bool IsSingleFolderName(const QString &name)
{
    // "." and ".." contain no separator, so they need a test of their own.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Backslash and colon are refused on every platform, as they separate folders or drives on
    // some.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    return !QDir::isAbsolutePath(name);
}

QString ResolvePath(const QString &base, const QStringList &parts)
{
    QString path = base;
    for (const QString &part : parts) {
        // The exact spelling wins; the folder is listed only when that is missing. With "Skins" on
        // disk, the part "skins" resolves to "Skins", and the next part is then looked up inside
        // it.
        const QString exact = path + QLatin1Char('/') + part;
        if (!QFileInfo::exists(exact)) {
            const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
            const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString &e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (match != entries.end()) {
                path += QLatin1Char('/') + *match;
                continue;
            }
        }
        // A missing part is kept as given, so the result can name a file still to be created.
        path = exact;
    }
    return QDir::toNativeSeparators(path);
}

QString HomeFile(const QString &home, const QString &name)
{
    return ResolvePath(home, {name});
}

bool PathExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

namespace {
// Where a path leads: through its links when it is there, else through its folder's.
QString followed(const QString &path)
{
    // canonicalFilePath is empty for a path that does not exist. A new file is then placed by its
    // folder's real location, so a name below a linked folder is still recognised as lying in the
    // home.
    const QFileInfo info(path);
    if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : folder + QLatin1Char('/') + info.fileName();
}
} // namespace

bool IsHomesOwnFile(const QString &home, const QString &path)
{
    static const QStringList kFiles = {QStringLiteral("Local.Ini"), QStringLiteral("ErrorLog.Txt"),
                                       QStringLiteral("DisplayList.ini"),
                                       QStringLiteral("FaultCodes.ini")};
    static const QStringList kFolders = {QStringLiteral("Skins"), QStringLiteral("Bitmaps"),
                                         QStringLiteral("Logs")};
    // Both sides are followed before they are compared, so a home reached through a link gives the
    // same relative path. A result that starts with "../" lies outside.
    const QString inside = QDir(followed(home)).relativeFilePath(followed(path));
    if (inside.startsWith(QLatin1String("../")) || inside == QLatin1String("..") ||
        QDir::isAbsolutePath(inside))
        return false;
    const QStringList parts = inside.split(QLatin1Char('/'));
    // One part means an entry directly in the home, matched against the file names; more parts
    // mean something deeper, where only the top folder counts. "Logs/a/b.csv" is matched by
    // "Logs", "local.ini" by "Local.Ini".
    const QStringList &names = parts.size() == 1 ? kFiles : kFolders;
    return names.contains(parts.first(), Qt::CaseInsensitive);
}

bool HoldsHome(const QString &dir)
{
    // The kind matters as well as the name: a folder called Local.Ini or a file called Skins does
    // not count.
    return QFileInfo(HomeFile(dir, QStringLiteral("Local.Ini"))).isFile() ||
           QFileInfo(HomeFile(dir, QStringLiteral("Skins"))).isDir();
}

QString PerUserHome(const QString &xdgDataHome, const QString &userHome)
{
    // The base directory rules ignore a relative value as if it were unset.
    const QString base = QDir::isAbsolutePath(xdgDataHome)
                             ? xdgDataHome
                             : userHome + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/vortana"));
}

// Can be run again after a failure: files already copied are skipped, so it goes on with those
// still missing.
bool SeedHome(const QString &from, const QString &to, QString *error)
{
    // Returns false so that each failing step can report and leave in one statement.
    const auto fail = [error](const QString &path, const QString &why) {
        if (error)
            *error = path + QStringLiteral(": ") + why;
        return false;
    };
    if (!QDir().mkpath(to))
        return fail(to, QStringLiteral("cannot create the folder"));
    const QDir source(from);
    // Hidden files are included, and linked folders are not descended into. Only files are listed,
    // so an empty source folder is not recreated.
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The path relative to the source is kept, so Skins/x/y.bmp lands in the same subfolders
        // of the target.
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        // A link counts as the user's file too: nothing that is there is replaced.
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            continue;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return fail(target, QStringLiteral("cannot create its folder"));
        // An object and not the static copy, because errorString is needed for the message.
        QFile original(file);
        // QFile::copy writes a temporary file and renames it, so a cut leaves no half copy.
        if (!original.copy(target))
            return fail(target, original.errorString());
        // An installed default home is read-only; the user's copy must take their edits.
        QFile::setPermissions(target,
                              QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    }
    return true;
}

} // namespace vortana
