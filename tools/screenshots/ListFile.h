#pragma once

#include <QFile>
#include <QStringList>
#include <QTextStream>

// The non-empty lines of a list file (DisplayList.ini, <resolution>List.ini),
// trimmed: the resolutions and schemes the renderers walk.
inline QStringList ListFileLines(const QString &path)
{
    QStringList result;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return result;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            result << line;
    }
    return result;
}
