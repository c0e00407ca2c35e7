#pragma once

// The program as another user can start it. A checkout under a private folder (mode 0700,
// as mktemp -d makes it, and as many home folders are) is closed to other users; the
// emulator that runs another processor's programs then opens the program as that user and
// cannot. Where a folder above the program keeps others out, a copy of it in a folder of
// its own that lets them in is started instead; the program takes its home from --home,
// so the copy runs the same.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace vortana::test {

class OtherUsersProgram
{
public:
    explicit OtherUsersProgram(const QString &program) : m_path(program)
    {
        if (reachable(program))
            return;
        const QString copy = m_dir.filePath(QFileInfo(program).fileName());
        if (!QFile::copy(program, copy))
            return;
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        ::chmod(QFile::encodeName(copy).constData(), 0755);
        m_path = copy;
    }
    QString path() const { return m_path; }

private:
    static bool reachable(const QString &program)
    {
        for (QDir dir = QFileInfo(program).absoluteDir();; dir.cdUp()) {
            struct stat st = {};
            if (::stat(QFile::encodeName(dir.path()).constData(), &st) != 0 ||
                !(st.st_mode & S_IXOTH))
                return false;
            if (dir.isRoot())
                return true;
        }
    }

    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace vortana::test
