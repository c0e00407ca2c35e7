#include "CommandLine.h"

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
constexpr const char *kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "cmap"};

// The arguments without Qt's own options, which the application object reads later.
QStringList withoutQtOptions(const QStringList &arguments)
{
    const auto named = [](const auto &table, const QString &name) {
        return std::any_of(std::begin(table), std::end(table),
                           [&](const char *n) { return name == QLatin1String(n); });
    };
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--")) { // everything after it is no option
            kept << arguments.mid(i);
            break;
        }
        if (i == 0 || !arg.startsWith(u'-')) {
            kept << arg;
            continue;
        }
        QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(u'=');
        const bool inlineValue = equals >= 0;
        if (inlineValue)
            name.truncate(equals);
        if (named(kQtOptionsWithValue, name)) {
            if (!inlineValue)
                ++i; // its value
            continue;
        }
        if (!inlineValue && named(kQtFlags, name))
            continue;
        kept << arg;
    }
    return kept;
}

QString executableDirectory(const char *argv0)
{
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return QFileInfo(self.canonicalFilePath()).absolutePath();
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
    result.message = kProgram + QStringLiteral(": ") + why + u'\n';
    return result;
}

// One line, as a script calling the doctor without --diagnose reads it.
CommandLine doctorOnlyOption(const QString &option)
{
    CommandLine result;
    result.action = CommandLine::Action::UsageError;
    const bool codesTakeIt = option != QLatin1String("seconds");
    result.message =
        QStringLiteral("%1: --%2 goes with --diagnose%3; see 'vortana --help'.\n")
            .arg(kProgram, option, codesTakeIt ? QStringLiteral(" or --codes") : QString());
    return result;
}

} // namespace

HomeSources CurrentHomeSources(const char *argv0)
{
    HomeSources sources;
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
    const CommandLine::Action action = ParseCommandLine(arguments, HomeSources{}).action;
    return action == CommandLine::Action::Help || action == CommandLine::Action::Version;
}

CommandLine ParseCommandLine(const QStringList &arguments, const HomeSources &sources,
                             const QString &version)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Live engine display for Nissan engine control units."));
    const QCommandLineOption helpOption(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QStringLiteral("Shows this help and ends."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Shows the version and ends."));
    const QCommandLineOption homeOption(
        QStringLiteral("home"),
        QStringLiteral("Home folder holding Local.Ini, Skins, Bitmaps and DisplayList.ini "
                       "(see below)."),
        QStringLiteral("DIR"));
    const QCommandLineOption demoOption(
        QStringLiteral("demo"),
        QStringLiteral("Run against a simulated engine control unit on every port."));
    const QCommandLineOption recordOption(
        QStringLiteral("record"),
        QStringLiteral("Write every byte to and from the engine control unit, with its time, "
                       "to FILE (text; vortana-ecusim --replay FILE plays it back)."),
        QStringLiteral("FILE"));
    const QCommandLineOption diagnoseOption(
        QStringLiteral("diagnose"),
        QStringLiteral("Check the link to the engine control unit without a display: open "
                       "the port, wake the unit, scan its registers, watch the stream, and "
                       "report. Exit code 0 when the link works, 1 when it does not."));
    const QCommandLineOption codesOption(
        QStringLiteral("codes"),
        QStringLiteral("Read the fault codes stored in the engine control unit and its identity "
                       "without a display, print them and end. Exit code 0 when they were "
                       "read, 1 when not."));
    const QCommandLineOption clearOption(
        QStringLiteral("clear"),
        QStringLiteral("With --codes: erase the stored codes, after asking (the engine off, "
                       "the ignition on), and print what the unit holds afterwards."));
    const QCommandLineOption yesOption(
        QStringLiteral("yes"), QStringLiteral("With --codes --clear: erase without asking."));
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Use this serial device for the chosen port, for this run only "
                       "(Local.Ini keeps its [Ports]); a stable name such as "
                       "/dev/serial/by-id/... works."),
        QStringLiteral("DEVICE"));
    const QCommandLineOption comOption(
        QStringLiteral("com"),
        QStringLiteral("With --diagnose or --codes: use port N (1 to 4) instead of the one "
                       "stored in Local.Ini."),
        QStringLiteral("N"));
    const QCommandLineOption secondsOption(
        QStringLiteral("seconds"),
        QStringLiteral("With --diagnose: watch the stream this long (default 10)."),
        QStringLiteral("S"));
    const QCommandLineOption jsonOption(
        QStringLiteral("json"),
        QStringLiteral("With --diagnose or --codes: print one JSON object."));
    const QCommandLineOption logOption(
        QStringLiteral("log"),
        QStringLiteral("Write a drive log (CSV) of every engine data session to the home's "
                       "Logs folder (also [Log] Enabled=True in Local.Ini)."));
    const QCommandLineOption reportOption(
        QStringLiteral("report"),
        QStringLiteral("Write the drive log LOG as one self-contained HTML page (summary and "
                       "a graph per gauge), without a display; see -o."),
        QStringLiteral("LOG"));
    const QCommandLineOption outputOption(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("With --report: the page to write (default: the log's name with "
                       ".html); with --export: the file (default: the log's name with .msl "
                       "or .export.csv)."),
        QStringLiteral("FILE"));
    const QCommandLineOption calibrateOption(
        QStringLiteral("calibrate-speed"),
        QStringLiteral("Measure the speed gauge against GPS in the drive log LOG (steady "
                       "stretches above 30 km/h) and print the [Car] SpeedFactor line."),
        QStringLiteral("LOG"));
    const QCommandLineOption exportOption(
        QStringLiteral("export"),
        QStringLiteral("Write the drive log LOG in the format of --format, without a display; "
                       "see -o."),
        QStringLiteral("LOG"));
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        QStringLiteral("With --export: msl (tab-separated names, units and rows, as log "
                       "viewers open) or csv (one header row, no comment line)."),
        QStringLiteral("msl|csv"));
    const QCommandLineOption replayOption(
        QStringLiteral("replay"),
        QStringLiteral("Play a wire capture written with --record on the gauges, decoded as "
                       "the stream was; no port is opened. Closing the screen ends the "
                       "program."),
        QStringLiteral("FILE"));
    const QCommandLineOption autoConnectOption(
        QStringLiteral("auto-connect"),
        QStringLiteral("Press CONNECT after start and DATA 1 once the data menu is shown; "
                       "while the unit does not answer (ignition off), try again every few "
                       "seconds, one line on standard error per failed attempt and no dialog."));
    const QCommandLineOption fullscreenOption(
        QStringLiteral("fullscreen"),
        QStringLiteral("Fill the display: every screen centred on black over the whole "
                       "display."));
    const QCommandLineOption hideCursorOption(
        QStringLiteral("hide-cursor"),
        QStringLiteral("Hide the mouse cursor (for a touch screen)."));
    // For the process benchmark: what reached the screen, counted from inside.
    QCommandLineOption paintReportOption(QStringLiteral("paint-report"),
                                         QStringLiteral("Report gauge paints each second."));
    paintReportOption.setFlags(QCommandLineOption::HiddenFromHelp);
    for (const QCommandLineOption &option :
         {helpOption,       versionOption,    homeOption,    demoOption,       autoConnectOption,
          fullscreenOption, hideCursorOption, recordOption,  logOption,        diagnoseOption,
          portOption,       comOption,        secondsOption, jsonOption,       reportOption,
          outputOption,     replayOption,     codesOption,   clearOption,      yesOption,
          calibrateOption,  exportOption,     formatOption,  paintReportOption})
        parser.addOption(option);

    CommandLine result;
    const QStringList ours = withoutQtOptions(arguments);
    const bool parsed = parser.parse(ours.isEmpty() ? QStringList{kProgram} : ours);
    // Help and the version are answered even beside a mistake, as asked for first.
    if (parsed || parser.isSet(helpOption) || parser.isSet(versionOption)) {
        if (parser.isSet(helpOption)) {
            result.action = CommandLine::Action::Help;
            QString text = parser.helpText();
            text.replace(QLatin1String("<executable_name>"), kProgram);
            text += u'\n' + homeHelp(sources) +
                    QStringLiteral("\nQt's own options, such as -platform eglfs, are accepted "
                                   "too.\n");
            result.message = text;
            return result;
        }
        if (parser.isSet(versionOption)) {
            result.action = CommandLine::Action::Version;
            result.message = kProgram + u' ' + version + u'\n' + QString::fromUtf8(kLicenceNotice);
            return result;
        }
    }
    if (!parsed)
        return usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("Unexpected argument '%1'.")
                              .arg(parser.positionalArguments().constFirst()));

    result.demo = parser.isSet(demoOption);
    result.log = parser.isSet(logOption);
    if (parser.isSet(recordOption)) {
        if (parser.value(recordOption).isEmpty())
            return usageError(QStringLiteral("--record needs a file."));
        result.record = QFileInfo(parser.value(recordOption)).absoluteFilePath();
    }
    const auto fileOf = [&parser](const QCommandLineOption &option) {
        return QFileInfo(parser.value(option)).absoluteFilePath();
    };
    if (parser.isSet(reportOption)) {
        if (parser.value(reportOption).isEmpty())
            return usageError(QStringLiteral("--report needs a drive log."));
        result.report = fileOf(reportOption);
    }
    if (parser.isSet(calibrateOption)) {
        if (parser.value(calibrateOption).isEmpty())
            return usageError(QStringLiteral("--calibrate-speed needs a drive log."));
        result.calibrateSpeed = fileOf(calibrateOption);
    }
    if (parser.isSet(exportOption)) {
        if (parser.value(exportOption).isEmpty())
            return usageError(QStringLiteral("--export needs a drive log."));
        result.exportLog = fileOf(exportOption);
        result.exportFormat = parser.value(formatOption);
        if (result.exportFormat != QLatin1String("msl") &&
            result.exportFormat != QLatin1String("csv"))
            return usageError(QStringLiteral("--export needs --format msl or --format csv."));
    } else if (parser.isSet(formatOption)) {
        return usageError(
            QStringLiteral("--format names the format of --export; give --export LOG."));
    }
    if (parser.isSet(outputOption)) {
        if (result.report.isEmpty() && result.exportLog.isEmpty())
            return usageError(QStringLiteral(
                "-o names the page of --report or the file of --export; give --report LOG or "
                "--export LOG."));
        if (parser.value(outputOption).isEmpty())
            return usageError(QStringLiteral("-o needs a file."));
        (result.report.isEmpty() ? result.exportOutput : result.reportOutput) =
            fileOf(outputOption);
    }
    if (parser.isSet(replayOption)) {
        if (parser.value(replayOption).isEmpty())
            return usageError(QStringLiteral("--replay needs a capture."));
        result.replay = fileOf(replayOption);
    }
    const int fronts = int(!result.report.isEmpty()) + int(!result.replay.isEmpty()) +
                       int(parser.isSet(diagnoseOption)) + int(parser.isSet(codesOption)) +
                       int(!result.calibrateSpeed.isEmpty()) + int(!result.exportLog.isEmpty());
    if (fronts > 1)
        return usageError(QStringLiteral("--report, --export, --calibrate-speed, --replay, "
                                         "--diagnose and --codes each run alone; give one."));
    result.autoConnect = parser.isSet(autoConnectOption);
    result.paintReport = parser.isSet(paintReportOption);
    result.fullscreen = parser.isSet(fullscreenOption);
    result.hideCursor = parser.isSet(hideCursorOption);
    result.diagnose = parser.isSet(diagnoseOption);
    result.codes = parser.isSet(codesOption);
    result.clear = parser.isSet(clearOption);
    result.yes = parser.isSet(yesOption);
    if (result.clear && !result.codes)
        return usageError(QStringLiteral("--clear erases the codes read with --codes; give both."));
    if (result.yes && !result.clear)
        return usageError(QStringLiteral("--yes answers the question of --clear; give both."));
    // The link doctor's own options mean nothing to the screens: without
    // --diagnose they would start the display instead of the check asked for.
    // The port and the JSON serve the fault codes too.
    const QStringList doctorOnly =
        result.diagnose ? QStringList()
        : result.codes  ? secondsOption.names()
                        : comOption.names() + secondsOption.names() + jsonOption.names();
    for (const QString &name : parser.optionNames()) {
        if (doctorOnly.contains(name))
            return doctorOnlyOption(name);
    }
    result.port = parser.value(portOption);
    result.json = parser.isSet(jsonOption);
    if (parser.isSet(portOption) && result.port.isEmpty())
        return usageError(QStringLiteral("--port needs a device."));
    if (parser.isSet(comOption)) {
        bool ok = false;
        result.com = parser.value(comOption).toInt(&ok);
        if (!ok || result.com < 1 || result.com > 4)
            return usageError(QStringLiteral("--com takes a port number from 1 to 4."));
        if (parser.isSet(portOption))
            return usageError(QStringLiteral("--com and --port name the port twice; give one."));
    }
    if (parser.isSet(secondsOption)) {
        bool ok = false;
        result.seconds = parser.value(secondsOption).toInt(&ok);
        if (!ok || result.seconds < 1 || result.seconds > 86400)
            return usageError(QStringLiteral("--seconds takes a whole number from 1 to 86400."));
    }
    result.defaultHome = sources.defaultHome;
    if (parser.isSet(homeOption)) {
        if (parser.value(homeOption).isEmpty())
            return usageError(QStringLiteral("--home needs a folder."));
        result.home = parser.value(homeOption);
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
    result.home = QDir(result.home).absolutePath();
    const auto guarded = [&](const QString &option, const QString &path,
                             const QStringList &inputs) {
        return path.isEmpty() ? QString() : OutputFileProblem(option, path, result.home, inputs);
    };
    for (const QString &why :
         {guarded(QStringLiteral("--record"), result.record, {result.replay}),
          guarded(QStringLiteral("-o"), result.reportOutput, {result.report}),
          guarded(QStringLiteral("-o"), result.exportOutput, {result.exportLog})}) {
        if (!why.isEmpty())
            return refusal(why);
    }
    return result;
}

} // namespace vortana::program
