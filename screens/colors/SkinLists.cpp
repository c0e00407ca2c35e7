/*
 * Reads the resolution and scheme lists from text files and looks names up in them. ReadListFile
 * does the reading for both lists; ReadSchemeList then drops names that have no folder. Failures
 * travel inside ListFile, so a caller checks exists first and error second.
 */
#include "SkinLists.h"

#include "Paths.h"
#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>

namespace vortana::screens {

ListFile ReadListFile(const QString &path)
{
    ListFile list;
    // A folder or a named pipe of that name is no list: opening a pipe would wait for ever.
    if (!IsRegularFile(path))
        return list;
    // Set before opening, so a file that is present but unreadable differs from an absent one.
    list.exists = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        list.error = file.errorString();
        list.errorNumber = 75; // path/file access error
        return list;
    }
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine();
        // A blank line still carries its newline, so an empty read together with an error is a
        // failure, not a blank line.
        if (raw.isEmpty() && file.error() != QFileDevice::NoError) {
            list.error = file.errorString();
            list.errorNumber = 62; // input past end of file
            return list;
        }
        const QString name = QString::fromLocal8Bit(raw).trimmed();
        if (IsSingleFolderName(name))
            list.names.append(name);
    }
    return list;
}

QString DisplayListPath(const QString &home)
{
    return HomeFile(home, QStringLiteral("DisplayList.ini"));
}

ListFile ReadDisplayList(const QString &home)
{
    return ReadListFile(DisplayListPath(home));
}

QString SchemeListPath(const QString &home, const QString &resolution)
{
    return ResolvePath(home, {QStringLiteral("Skins"), resolution + QStringLiteral("List.ini")});
}

ListFile ReadSchemeList(const QString &home, const QString &resolution)
{
    ListFile list;
    // The resolution becomes part of a file name, so it is checked before the path is built.
    if (!resolution.isEmpty() && !IsSingleFolderName(resolution))
        return list;
    list = ReadListFile(SchemeListPath(home, resolution));
    QStringList offered;
    for (const QString &name : std::as_const(list.names)) {
        const QFileInfo folder(ResolvePath(home, {QStringLiteral("Skins"), name}));
        if (folder.isDir())
            offered.append(name);
    }
    list.names = offered;
    return list;
}

int FindResolution(const QStringList &names, const QString &resolution)
{
    // Unlike FindScheme this match is exact: "800X600" does not find "800x600".
    return int(names.indexOf(resolution));
}

int FindScheme(const QStringList &names, const QString &scheme)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(scheme, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace vortana::screens
