#include "Paths.h"

#include <QDir>
#include <QFileInfo>

namespace vortana {

bool IsSingleFolderName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    return !QDir::isAbsolutePath(name);
}

QString ResolvePath(const QString &base, const QStringList &parts)
{
    QString path = base;
    for (const QString &part : parts) {
        const QString exact = path + QLatin1Char('/') + part;
        if (!QFileInfo::exists(exact)) {
            const QStringList entries =
                QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot);
            const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString &e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (match != entries.end()) {
                path += QLatin1Char('/') + *match;
                continue;
            }
        }
        path = exact;
    }
    return QDir::toNativeSeparators(path);
}

QString HomeFile(const QString &home, const QString &name) { return ResolvePath(home, {name}); }

bool PathExists(const QString &path) { return !path.isEmpty() && QFileInfo::exists(path); }

} // namespace vortana
