#pragma once

#include <QString>
#include <QStringList>

namespace vortana::screens {

// One list file read: whether it exists, the names it offers, and the failure
// that ended the reading (names read before it stay).
struct ListFile
{
    bool exists = false;
    QStringList names;
    QString error; // empty when the file was read to its end
    int errorNumber = 0;
};

// Lines with their blanks trimmed, empty lines skipped, and only names that are
// a single folder name, so a list can never lead a path out of the home folder.
ListFile ReadListFile(const QString &path);

// DisplayList.ini in the home folder.
QString DisplayListPath(const QString &home);
ListFile ReadDisplayList(const QString &home);

// Skins/<resolution>List.ini; an empty resolution names Skins/List.ini. Only
// schemes whose folder exists under Skins are kept.
QString SchemeListPath(const QString &home, const QString &resolution);
ListFile ReadSchemeList(const QString &home, const QString &resolution);

// The entry equal to the resolution, or -1.
int FindResolution(const QStringList &names, const QString &resolution);
// The first entry equal to the scheme without regard to letter case, or -1.
int FindScheme(const QStringList &names, const QString &scheme);

} // namespace vortana::screens
