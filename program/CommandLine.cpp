/*
 * Turns the program's arguments into one CommandLine, either a filled-in run or an action with a
 * ready message, without needing a Qt application object. ParseCommandLine first drops Qt's own
 * options, then lets a parser built from kOptions read the rest. Help and version are answered
 * next, then syntax errors, and readOptions checks what is left. The checking steps share one
 * CommandLine that they fill by reference and return an optional, where an empty one means go on
 * and a value is the final answer. Their order matters: the file options come before the checks on
 * runs, and the home is settled before the output files are checked against it.
 */
#include "CommandLine.h"

#include "CommandOptions.h"
#include "OutputGuard.h"
#include "Paths.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>

#ifndef VORTANA_DATA_FROM_BIN
// Relative to the executable's folder, and used only when the build defines no other value.
// CurrentHomeSources joins the two and cleans the result, so /usr/bin gives /usr/share/vortana.
#define VORTANA_DATA_FROM_BIN "../share/vortana"
#endif

namespace vortana::program {

namespace {

const QString kProgram = QStringLiteral("vortana");

// Options Qt's application objects take for themselves; the value follows as the next
// argument or after '='. Both one and two leading dashes are accepted, as Qt does.
constexpr const char *kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",        "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display",       "geometry",
    "style",       "stylesheet",         "title",         "name",          "visual",
    "ncols",       "fontengine",         "dpiawareness",  "qmljsdebugger",
};
// These take no value, so a match drops exactly one argument.
constexpr const char *kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "cmap"};

// The arguments without Qt's own options, which the application object reads later.
QStringList withoutQtOptions(const QStringList &arguments)
{
    // The table is taken by reference and stays an array, which std::begin and std::end need. The
    // comparison is of the whole name and case-sensitive.
    const auto named = [](const auto &table, const QString &name) {
        return std::any_of(std::begin(table), std::end(table),
                           [&](const char *n) { return name == QLatin1String(n); });
    };
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // The "--" itself is kept too, since the parser needs it to treat what follows as
        // positional arguments.
        if (arg == QLatin1String("--")) { // everything after it is no option
            kept << arguments.mid(i);
            break;
        }
        // The first argument is the program's name and stays even if it begins with a dash,
        // because the parser skips one entry.
        if (i == 0 || !arg.startsWith(u'-')) {
            kept << arg;
            continue;
        }
        // Reduced to the bare name for the tables: -platform, --platform and --platform=eglfs all
        // become "platform".
        QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(u'=');
        const bool inlineValue = equals >= 0;
        if (inlineValue)
            name.truncate(equals);
        // From "-platform eglfs --demo" only --demo is kept, while "-platform=eglfs" drops a
        // single argument. If the option comes last with no value, the index passes the end and
        // the loop simply stops.
        if (named(kQtOptionsWithValue, name)) {
            if (!inlineValue)
                ++i; // its value
            continue;
        }
        // A flag written with '=' is not taken for Qt's; it stays in the list for the parser to
        // judge.
        if (!inlineValue && named(kQtFlags, name))
            continue;
        // Unknown options are kept as well, so that the parser reports them instead of their
        // vanishing here.
        kept << arg;
    }
    return kept;
}

QString executableDirectory(const char *argv0)
{
    // On Linux this link leads to the running binary however it was started. It has to be resolved
    // before the folder is taken, or the answer would be /proc/self.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return QFileInfo(self.canonicalFilePath()).absolutePath();
    // Without /proc, a name with a slash is used as a path and a bare name is looked up in PATH.
    // The result is empty when the file cannot be found.
    QString path = QString::fromLocal8Bit(argv0 ? argv0 : "");
    if (!path.contains(u'/'))
        path = QStandardPaths::findExecutable(path);
    return QFileInfo(path).canonicalPath();
}

QString homeHelp(const HomeSources &sources)
{
    return QStringLiteral(
               "The home folder holds Local.Ini, the skins, the pictures and ErrorLog.Txt.\n"
               "It is, in this order: the folder given by --home; $VORTANA_HOME; the\n"
               "program's own folder when that holds Local.Ini or Skins (a build tree);\n"
               "otherwise $XDG_DATA_HOME/vortana (by default ~/.local/share/vortana),\n"
               "which every start fills from the installed default home\n"
               "  %1\n"
               "copying only the files it lacks: a file already there is never replaced.\n")
        .arg(QDir::cleanPath(sources.defaultHome));
}

CommandLine usageError(const QString &why)
{
    // Starts from a fresh CommandLine, so nothing read before the mistake reaches the caller.
    CommandLine result;
    result.action = CommandLine::Action::UsageError;
    result.message = kProgram + QStringLiteral(": ") + why +
                     QStringLiteral("\nTry 'vortana --help' for the options.\n");
    return result;
}

// A file the run would write that it must not: one line, nothing started.
CommandLine refusal(const QString &why)
{
    CommandLine result;
    result.action = CommandLine::Action::UsageError;
    // Shares the action of a usage error, and so its exit status, but leaves out the pointer to
    // --help: the options were understood, only the file is refused.
    result.message = kProgram + QStringLiteral(": ") + why + u'\n';
    return result;
}

QString text(std::string_view view)
{
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

// The name must be the first long name of a row in kOptions, such as "output" for "o,output". Any
// other name reaches Q_UNREACHABLE, which is undefined behaviour, so renaming a row means changing
// its callers too.
const OptionRow &optionNamed(std::string_view name)
{
    for (const OptionRow &row : kOptions) {
        if (row.name() == name)
            return row;
    }
    Q_UNREACHABLE();
}

void addOptions(QCommandLineParser &parser)
{
    for (const OptionRow &row : kOptions) {
        // "o,output" is registered as two names of one option. An empty value name makes the
        // option a flag that takes no argument.
        QCommandLineOption option(text(row.names).split(u','), text(row.help), text(row.value));
        if (row.help.empty())
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// What the command line asks to run, for the options that go with one run only.
struct Runs
{
    // readOptions fills these fields by position, so their order here and in that initialiser must
    // change together.
    bool report = false;
    bool exports = false;
    bool codes = false;
    bool clear = false;
    bool diagnose = false;

    bool hold(OptionMode mode) const
    {
        switch (mode) {
        case OptionMode::Any:
            return true;
        case OptionMode::Report:
            return report;
        case OptionMode::ReportOrExport:
            return report || exports;
        case OptionMode::Export:
            return exports;
        case OptionMode::Codes:
            return codes;
        // --clear alone is enough for --yes to pass here. "--clear --yes" without --codes is still
        // refused, because --clear itself belongs to the Codes mode.
        case OptionMode::Clear:
            return clear;
        case OptionMode::Diagnose:
            return diagnose;
        case OptionMode::DiagnoseOrCodes:
            return diagnose || codes;
        }
        return false;
    }
};

// An option given outside its run, as it says so: its own words, or one line
// naming the runs it goes with, as a script calling the doctor reads it.
CommandLine outsideItsRun(const OptionRow &row)
{
    // The general line below speaks only of --diagnose and --codes, so a row of any other mode
    // that can end up here needs its own outsideMode text.
    if (!row.outsideMode.empty())
        return usageError(text(row.outsideMode));
    CommandLine result;
    result.action = CommandLine::Action::UsageError;
    // --json on its own is told that it goes with "--diagnose or --codes", --seconds only that it
    // goes with "--diagnose".
    const bool codesTakeIt = row.mode == OptionMode::DiagnoseOrCodes;
    result.message = QStringLiteral("%1: --%2 goes with --diagnose%3; see 'vortana --help'.\n")
                         .arg(kProgram, text(row.name()),
                              codesTakeIt ? QStringLiteral(" or --codes") : QString());
    return result;
}

// The first option, in the order given, of the modes asked about that stands
// outside its run.
std::optional<CommandLine> outsideRuns(const QCommandLineParser &parser, const Runs &runs,
                                       std::initializer_list<OptionMode> modes)
{
    // The parser lists names as they were typed, "o" or "output", so each is compared with all the
    // names of a row.
    for (const QString &given : parser.optionNames()) {
        for (const OptionRow &row : kOptions) {
            const bool named = text(row.names).split(u',').contains(given);
            if (named && std::find(modes.begin(), modes.end(), row.mode) != modes.end() &&
                !runs.hold(row.mode))
                return outsideItsRun(row);
        }
    }
    return std::nullopt;
}

// --help and --version, answered even beside a mistake, as asked for first.
std::optional<CommandLine> information(const QCommandLineParser &parser, const HomeSources &sources,
                                       const QString &version)
{
    CommandLine result;
    // Tested before --version, so help wins when both are given.
    if (parser.isSet(QStringLiteral("help"))) {
        result.action = CommandLine::Action::Help;
        QString help = parser.helpText();
        // With no application object, Qt's help text carries this placeholder where the program's
        // name belongs.
        help.replace(QLatin1String("<executable_name>"), kProgram);
        help += u'\n' + homeHelp(sources) +
                QStringLiteral("\nQt's own options, such as -platform eglfs, are accepted too.\n");
        result.message = help;
        return result;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        result.action = CommandLine::Action::Version;
        result.message = kProgram + u' ' + version + u'\n' + QString::fromUtf8(kLicenceNotice);
        return result;
    }
    return std::nullopt;
}

} // namespace

HomeSources CurrentHomeSources(const char *argv0)
{
    HomeSources sources;
    // Unset and set-but-empty both arrive as an empty string, and chooseHome passes over either.
    sources.vortanaHome = qEnvironmentVariable("VORTANA_HOME");
    sources.executableDir = executableDirectory(argv0);
    sources.defaultHome =
        QDir::cleanPath(sources.executableDir + u'/' + QStringLiteral(VORTANA_DATA_FROM_BIN));
    sources.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    sources.userHome = QDir::homePath();
    return sources;
}

bool AsksOnlyForInformation(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Empty sources are enough because only the action is read, and help and version are settled
    // before a home is chosen. A line with a mistake and neither option gives false.
    const CommandLine::Action action = ParseCommandLine(arguments, HomeSources{}).action;
    return action == CommandLine::Action::Help || action == CommandLine::Action::Version;
}

namespace {

// The files the options name, absolute; a usage error for one named empty.
std::optional<CommandLine> readFiles(const QCommandLineParser &parser, CommandLine &result)
{
    struct FileOption
    {
        const char *name;
        QString *into;
        const char *needs;
    };
    // The order counts twice: the first bad entry is the one reported, and "report" and "export"
    // must stand before "output", which looks at what they stored.
    const FileOption files[] = {
        {"record", &result.record, "--record needs a file."},
        {"report", &result.report, "--report needs a drive log."},
        {"export", &result.exportLog, "--export needs a drive log."},
        {"calibrate-speed", &result.calibrateSpeed, "--calibrate-speed needs a drive log."},
        {"output", &result.reportOutput, "-o needs a file."},
        {"replay", &result.replay, "--replay needs a capture."},
    };
    for (const FileOption &file : files) {
        const QString name = QLatin1String(file.name);
        if (!parser.isSet(name))
            continue;
        // -o says first that it goes with --report or --export, and names the file of either.
        QString *into = file.into;
        if (into == &result.reportOutput) {
            // With --export drive.csv -o out.msl the file goes to exportOutput. When --report and
            // --export are both given it goes to reportOutput, but readOptions then refuses the
            // pair.
            if (result.report.isEmpty() && result.exportLog.isEmpty())
                return outsideItsRun(optionNamed("output"));
            if (result.report.isEmpty())
                into = &result.exportOutput;
        }
        // An empty string in the result means the option was not given, so an empty value is
        // refused rather than stored.
        if (parser.value(name).isEmpty())
            return usageError(QLatin1String(file.needs));
        *into = QFileInfo(parser.value(name)).absoluteFilePath();
    }
    return std::nullopt;
}

// The doctor's port, time and output.
std::optional<CommandLine> readDoctorValues(const QCommandLineParser &parser, CommandLine &result)
{
    doctor::DoctorOptions &doctor = result.doctor;
    result.port = parser.value(QStringLiteral("port"));
    doctor.json = parser.isSet(QStringLiteral("json"));
    // value() is empty both for an absent option and for an empty value; isSet tells them apart.
    if (parser.isSet(QStringLiteral("port")) && result.port.isEmpty())
        return usageError(QStringLiteral("--port needs a device."));
    if (parser.isSet(QStringLiteral("com"))) {
        bool ok = false;
        doctor.comPort = parser.value(QStringLiteral("com")).toInt(&ok);
        // toInt fails on text such as "2x", so both the conversion and the range are checked.
        if (!ok || doctor.comPort < 1 || doctor.comPort > 4)
            return usageError(QStringLiteral("--com takes a port number from 1 to 4."));
        if (parser.isSet(QStringLiteral("port")))
            return usageError(QStringLiteral("--com and --port name the port twice; give one."));
    }
    if (parser.isSet(QStringLiteral("seconds"))) {
        bool ok = false;
        doctor.seconds = parser.value(QStringLiteral("seconds")).toInt(&ok);
        if (!ok || doctor.seconds < 1 || doctor.seconds > 86400)
            return usageError(QStringLiteral("--seconds takes a whole number from 1 to 86400."));
    }
    return std::nullopt;
}

// The home folder, from the first source that names one.
std::optional<CommandLine> chooseHome(const QCommandLineParser &parser, const HomeSources &sources,
                                      CommandLine &result)
{
    // Set whichever source wins below, as the caller may need it with any origin.
    result.defaultHome = sources.defaultHome;
    if (parser.isSet(QStringLiteral("home"))) {
        if (parser.value(QStringLiteral("home")).isEmpty())
            return usageError(QStringLiteral("--home needs a folder."));
        result.home = parser.value(QStringLiteral("home"));
        result.homeOrigin = HomeOrigin::Option;
    } else if (!sources.vortanaHome.isEmpty()) {
        result.home = sources.vortanaHome;
        result.homeOrigin = HomeOrigin::Environment;
    } else if (HoldsHome(sources.executableDir)) {
        result.home = sources.executableDir;
        result.homeOrigin = HomeOrigin::ProgramFolder;
    } else {
        result.home = PerUserHome(sources.xdgDataHome, sources.userHome);
        result.homeOrigin = HomeOrigin::PerUser;
    }
    // A relative folder is resolved against the current directory: --home cars started in /tmp
    // becomes /tmp/cars. guardOutputs relies on this having been done.
    result.home = QDir(result.home).absolutePath();
    return std::nullopt;
}

// A file the run would write on the user's word that it must not.
std::optional<CommandLine> guardOutputs(const CommandLine &result)
{
    // An empty answer means no objection, which is also the answer for an output that was not
    // asked for.
    const auto guarded = [&](const QString &option, const QString &path,
                             const QStringList &inputs) {
        return path.isEmpty() ? QString() : OutputFileProblem(option, path, result.home, inputs);
    };
    // Each output is checked together with the input of its own run, and the first objection found
    // ends the run.
    for (const QString &why :
         {guarded(QStringLiteral("--record"), result.record, {result.replay}),
          guarded(QStringLiteral("-o"), result.reportOutput, {result.report}),
          guarded(QStringLiteral("-o"), result.exportOutput, {result.exportLog})}) {
        if (!why.isEmpty())
            return refusal(why);
    }
    return std::nullopt;
}

// The options once parsed, in the order their mistakes are told.
std::optional<CommandLine> readOptions(const QCommandLineParser &parser, const HomeSources &sources,
                                       CommandLine &result)
{
    const auto flag = [&parser](const char *name) { return parser.isSet(QLatin1String(name)); };
    result.demo = flag("demo");
    result.log = flag("log");
    if (auto mistake = readFiles(parser, result))
        return mistake;
    // Counts the runs asked for: --report a.csv with --codes makes two and is refused. --record is
    // not counted, so it may go with any of them.
    const int fronts = int(!result.report.isEmpty()) + int(!result.replay.isEmpty()) +
                       int(flag("diagnose")) + int(flag("codes")) +
                       int(!result.exportLog.isEmpty()) + int(!result.calibrateSpeed.isEmpty());
    if (fronts > 1)
        return usageError(QStringLiteral("--report, --export, --calibrate-speed, --replay, "
                                         "--diagnose and --codes each run alone; give one."));
    // A missing --format reads as empty and is refused here too; the comparison is case-sensitive.
    // --format without --export is left to outsideRuns.
    if (!result.exportLog.isEmpty()) {
        result.exportFormat = parser.value(QStringLiteral("format"));
        if (result.exportFormat != QLatin1String("msl") &&
            result.exportFormat != QLatin1String("csv"))
            return usageError(QStringLiteral("--export needs --format msl or --format csv."));
    }
    result.autoConnect = flag("auto-connect");
    result.paintReport = flag("paint-report");
    result.fullscreen = flag("fullscreen");
    result.hideCursor = flag("hide-cursor");
    result.diagnose = flag("diagnose");
    result.doctor.codes = flag("codes");
    result.doctor.clear = flag("clear");
    result.doctor.yes = flag("yes");
    const Runs runs{!result.report.isEmpty(), !result.exportLog.isEmpty(), result.doctor.codes,
                    result.doctor.clear, result.diagnose};
    // The link doctor's own options mean nothing to the screens: without
    // --diagnose they would start the display instead of the check asked for.
    if (auto mistake =
            outsideRuns(parser, runs, {OptionMode::Codes, OptionMode::Clear, OptionMode::Export}))
        return mistake;
    // A second pass, so mistakes of the first group are told first: "--json --yes" complains about
    // --yes although --json came before it. ReportOrExport is in neither list because readFiles
    // has already dealt with -o.
    if (auto mistake =
            outsideRuns(parser, runs, {OptionMode::Diagnose, OptionMode::DiagnoseOrCodes}))
        return mistake;
    // Comes after the mode checks, so a bad --com value outside its run is reported as misplaced,
    // not as out of range.
    if (auto mistake = readDoctorValues(parser, result))
        return mistake;
    if (auto mistake = chooseHome(parser, sources, result))
        return mistake;
    return guardOutputs(result);
}

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments, const HomeSources &sources,
                             const QString &version)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Live engine display for Nissan engine control units."));
    addOptions(parser);

    const QStringList ours = withoutQtOptions(arguments);
    // parse() only records errors, whereas process() would print and exit by itself. It expects
    // the program's name first, so an empty list gets one.
    const bool parsed = parser.parse(ours.isEmpty() ? QStringList{kProgram} : ours);
    if (std::optional<CommandLine> answer = information(parser, sources, version))
        return *answer;
    if (!parsed)
        return usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("Unexpected argument '%1'.")
                              .arg(parser.positionalArguments().constFirst()));
    CommandLine result;
    if (std::optional<CommandLine> mistake = readOptions(parser, sources, result))
        return *mistake;
    // The doctor runs in the same home, on the same port, into the same capture.
    result.doctor.home = result.home;
    // Stays empty without --port.
    result.doctor.device = result.port;
    result.doctor.recordPath = result.record;
    return result;
}

} // namespace vortana::program
