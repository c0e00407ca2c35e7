#pragma once

#include "DoctorOptions.h"

#include <QString>
#include <QStringList>

namespace vortana::program {

// What the home folder is chosen from when no option names it. Kept apart from the
// process so the choice can be checked for any layout of files.
struct HomeSources
{
    QString vortanaHome;   // $VORTANA_HOME; empty when unset
    QString executableDir; // the folder of the running executable
    QString defaultHome;   // the installed default home, <prefix>/share/vortana
    QString xdgDataHome;   // $XDG_DATA_HOME; empty when unset
    QString userHome;      // $HOME
};

// The sources of the running process.
HomeSources CurrentHomeSources(const char *argv0);

enum class HomeOrigin
{
    Option,        // --home
    Environment,   // $VORTANA_HOME
    ProgramFolder, // the executable's folder holds a home: a build tree or a copied folder
    PerUser,       // an installed program: the per-user data folder
};

struct CommandLine
{
    enum class Action
    {
        Run,
        Help,       // print `message` to standard output, exit 0
        Version,    // likewise
        UsageError, // print `message` to standard error, exit 2
    };
    Action action = Action::Run;
    QString message;

    QString home; // the runtime home folder, absolute
    HomeOrigin homeOrigin = HomeOrigin::ProgramFolder;
    QString defaultHome; // what a per-user home is filled from on start
    bool demo = false;
    QString record;   // the wire capture to write, absolute; empty for none
    bool log = false; // a drive log per streaming session, whatever Local.Ini says

    // --diagnose: check the link without any display and report.
    bool diagnose = false;
    QString port; // --port DEVICE: the device of every port, for this run
    // What --diagnose and --codes run with (--com, --seconds, --json, --codes,
    // --clear, --yes), with the home, the port and the capture above.
    doctor::DoctorOptions doctor;

    // --report LOG.csv [-o FILE.html]: a drive log as an HTML page, without any display.
    QString report;       // the log, absolute; empty for none
    QString reportOutput; // the page, absolute; empty: beside the log
    // --calibrate-speed LOG.csv: the speed gauge's factor measured against GPS.
    QString calibrateSpeed; // the log, absolute; empty for none
    // --export LOG.csv --format msl|csv [-o FILE]: the log in another format.
    QString exportLog;    // the log, absolute; empty for none
    QString exportFormat; // "msl" or "csv"
    QString exportOutput; // the file, absolute; empty: beside the log
    // --replay FILE: a --record capture played on the gauges; no port is opened.
    QString replay;

    bool autoConnect = false; // press CONNECT at start (again until the unit answers), then DATA 1
    bool fullscreen = false;  // every screen centred on a black backdrop over the whole display
    bool hideCursor = false;  // no mouse cursor, for a touch screen
    bool paintReport = false; // hidden: gauge paints and painted frames to stderr each second
};

// Parses the arguments (the program's name first) without any application object, so
// --help, --version and every mistake are answered where no display exists. Qt's own
// window-system options (-platform NAME and the like) are left for the application.
CommandLine ParseCommandLine(const QStringList &arguments, const HomeSources &sources,
                             const QString &version = QString());

// True when the arguments ask for help or the version, which need no windows.
bool AsksOnlyForInformation(int argc, char *argv[]);

// The exit status of a usage error, as command-line tools use it.
inline constexpr int kUsageErrorExit = 2;

} // namespace vortana::program
