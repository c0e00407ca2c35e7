#pragma once

#include "TempHome.h"

#include <QDir>
#include <QString>

#include <cstdio>

// Where the shots go: the first argument, else the build's own folder; made when
// missing.
inline QString ShotFolder(int argc, char *argv[])
{
    const QString out =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VORTANA_SCREENSHOT_DIR);
    QDir().mkpath(out);
    return out;
}

// The shipped parts laid out in the shots' home; a failure is said on standard
// error, and the tool has nothing to render.
inline bool LayOutShotHome(const vortana::test::TempHome &home, vortana::assets::HomeParts parts)
{
    QString error;
    if (home.writeShipped(parts, &error))
        return true;
    std::fprintf(stderr, "no home: %s\n", qPrintable(error));
    return false;
}
