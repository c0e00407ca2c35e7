#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>

// The widget as it shows now, into DIR/NAME.png, said on standard output.
inline bool savePng(QWidget &screen, const QString &dir, const QString &name)
{
    QCoreApplication::processEvents();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    const bool ok = screen.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}
