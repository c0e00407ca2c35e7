#pragma once

#include <QString>
#include <QStringList>

namespace vortana {

// True when the text names exactly one folder: not empty, no separator, not
// "." or "..", not absolute. Names read from files must pass this before they
// become part of a path.
bool IsSingleFolderName(const QString &name);

// Joins parts below base. Each part that exists with another letter case on a
// case-sensitive file system is replaced by the name found on disk, so a skin
// made on a case-insensitive system keeps working. Parts that do not exist are
// kept as given.
QString ResolvePath(const QString &base, const QStringList &parts);

// A file or folder directly in the home folder, found without regard to case.
QString HomeFile(const QString &home, const QString &name);

// True when path names an existing file or folder.
bool PathExists(const QString &path);

} // namespace vortana
