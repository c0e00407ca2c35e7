#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace vortana {

struct CommandLine
{
    QString home; // the runtime home folder
    bool demo = false;
    QString record;   // the wire capture to write, empty for none
    bool log = false; // a drive log per streaming session, whatever Local.Ini says

    // --diagnose: check the link without any display and report.
    bool diagnose = false;
    QString port;       // --port DEVICE: the device to use for every port
    int com = 0;        // --com N: the port 1 to 4 instead of the stored one
    int seconds = 10;   // --seconds S: how long the doctor watches the stream
    bool json = false;  // --json: one JSON object instead of text
    QString usageError; // not empty: the arguments make no sense, exit 2

    bool autoConnect = false; // press CONNECT at start, then DATA 1 once connected
    bool paintReport = false; // hidden: gauge paints and painted frames to stderr each second
};

// True when the arguments ask for the link doctor, which needs no display.
bool AsksForDiagnosis(int argc, char *argv[]);

// Parses --home DIR (else $VORTANA_HOME, else the executable's folder),
// --demo, --record FILE, --auto-connect and the link doctor's options; --help
// and --version print and exit as usual.
CommandLine ParseCommandLine(const QCoreApplication &app);

// True when the arguments ask for help or the version, which need no windows.
bool AsksOnlyForInformation(int argc, char *argv[]);

} // namespace vortana
