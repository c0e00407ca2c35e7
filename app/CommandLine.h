#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace vortana {

struct CommandLine {
    QString home; // the runtime home folder
    bool demo = false;
};

// Parses --home DIR (else $VORTANA_HOME, else the executable's folder) and
// --demo; --help and --version print and exit as usual.
CommandLine ParseCommandLine(const QCoreApplication &app);

} // namespace vortana
