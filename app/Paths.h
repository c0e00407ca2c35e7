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

// True when path, followed through its links, is one of the files the program
// reads or writes in the home: Local.Ini, ErrorLog.Txt, DisplayList.ini,
// FaultCodes.ini, or anything below Skins, Bitmaps or Logs (letter case aside).
bool IsHomesOwnFile(const QString &home, const QString &path);

// True when the folder holds a runtime home: a Local.Ini or a Skins folder.
bool HoldsHome(const QString &dir);

// The per-user home of an installed program: $XDG_DATA_HOME/vortana, or
// ~/.local/share/vortana when that variable is unset, empty or not absolute.
QString PerUserHome(const QString &xdgDataHome, const QString &userHome);

// Copies every file below `from` that is missing below `to`, creating folders as needed.
// A file already in `to` is never replaced, whatever it holds; copies are writable by
// their owner. Returns false with the first failure in `error`; the copies made so far stay.
bool SeedHome(const QString &from, const QString &to, QString *error = nullptr);

} // namespace vortana
