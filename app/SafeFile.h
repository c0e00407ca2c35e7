#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace vortana {

// Settings and layout files are a few kilobytes; anything far larger is not one
// of ours and is not read into the memory of a small car computer.
inline constexpr qint64 kMaxSettingsFileBytes = 8 * 1024 * 1024;

// The whole contents of a regular file (a symbolic link is followed). Anything
// else reads as nothing, with the reason in why: a missing file, a folder, a
// named pipe or a device (opened without waiting for a writer), a file larger
// than maxBytes (the read itself stops there, whatever size the file claims).
std::optional<QByteArray> ReadRegularFile(const QString &path,
                                          qint64 maxBytes = kMaxSettingsFileBytes,
                                          QString *why = nullptr);

// True when path names a regular file (a symbolic link is followed).
bool IsRegularFile(const QString &path);

// Replaces a file's contents so that a power cut or a full disk never leaves
// half a file: the bytes go to a temporary file beside it, are synced to the
// disk and checked, the temporary file is renamed over the file, and the folder
// is synced so the rename itself survives a power cut. On a failure before the
// rename the file keeps its old contents, the temporary file is removed, and
// false is returned; when only the folder cannot be synced the new contents are
// in place but not known to be safe, and false is returned as well.
// Temporary files left beside this file by an earlier save that was cut short
// are removed first. A symbolic link is followed; its target is replaced.
// The reason of a failure, as the system words it, goes to why.
bool ReplaceFileContents(const QString &path, const QByteArray &contents, QString *why = nullptr);

// Appends one line with a single write, so a line is in the file whole or not
// at all: a write cut short on a full disk is taken back. The file is created
// when missing and closed before returning. False when the line is not there.
bool AppendWholeLine(const QString &path, const QByteArray &line);

// Removes the temporary files that saves of this file cut short left beside it.
void RemoveSaveLeftovers(const QString &path);

// Whether a name beside `fileName` is a temporary file one of its saves leaves
// when cut short (ours, or the "<name>.XXXXXX" of the toolkit's save file used
// by earlier versions).
bool IsLeftoverOfSave(const QString &fileName, const QString &candidate);

// A seam for tests: the injector is asked before each step of the writers
// above and makes that step fail with the error number it returns (0: go on).
// A failed write stores part of its bytes first, as a disk that fills up does.
namespace FileFaults {
enum class Step
{
    Write,      // writing the temporary file
    Sync,       // syncing the temporary file to the disk
    Rename,     // renaming it over the file
    SyncFolder, // syncing the folder after the rename
    Append,     // the one write of AppendWholeLine
};
using Injector = std::function<int(Step)>;
void SetInjectorForTests(Injector injector);
} // namespace FileFaults

} // namespace vortana
