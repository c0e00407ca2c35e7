/*
 * Turns the program's arguments into one CommandLine value. Two scans look at the raw argv and
 * need no QCoreApplication, so they can be asked before one is built; the full parse takes a
 * constructed one. That parse declares its options, runs the parser once, then copies and checks
 * the values. Bad values for --port, --com and --seconds do not end the program here: they leave a
 * sentence in usageError for the caller to act on, and a later check replaces the sentence of an
 * earlier one.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vortana {

bool AsksOnlyForInformation(int argc, char *argv[])
{
    // Starts at 1 because argv[0] is by convention the program's own name.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        // Whole arguments are compared, so these spellings have to be kept in step with the help
        // and version options the parser adds below.
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" ||
            arg == "--version" || arg == "-?")
            return true;
    }
    return false;
}

bool AsksForDiagnosis(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--diagnose")
            return true;
    }
    return false;
}

CommandLine ParseCommandLine(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Live engine display for Nissan engine control units."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption homeOption(
        QStringLiteral("home"),
        QStringLiteral("Runtime home folder holding Local.Ini, Skins, Bitmaps and "
                       "DisplayList.ini (default: $VORTANA_HOME, else the program's folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption demoOption(
        QStringLiteral("demo"),
        QStringLiteral("Run against a simulated engine control unit on every port."));
    const QCommandLineOption autoConnectOption(
        QStringLiteral("auto-connect"),
        QStringLiteral("Press CONNECT after start and DATA 1 once the data menu is shown."));
    parser.addOption(homeOption);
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
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Use this serial device for every port."),
                                        QStringLiteral("DEVICE"));
    const QCommandLineOption comOption(
        QStringLiteral("com"),
        QStringLiteral("With --diagnose: use port N (1 to 4) instead of the one stored in "
                       "Local.Ini."),
        QStringLiteral("N"));
    const QCommandLineOption secondsOption(
        QStringLiteral("seconds"),
        QStringLiteral("With --diagnose: watch the stream this long (default 10)."),
        QStringLiteral("S"));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("With --diagnose: print one JSON object."));
    const QCommandLineOption logOption(
        QStringLiteral("log"),
        QStringLiteral("Write a drive log (CSV) of every engine data session to the home's "
                       "Logs folder (also [Log] Enabled=True in Local.Ini)."));
    parser.addOption(demoOption);
    parser.addOption(recordOption);
    for (const QCommandLineOption &option :
         {diagnoseOption, portOption, comOption, secondsOption, jsonOption, logOption})
        parser.addOption(option);
    // For the process benchmark: what reached the screen, counted from inside.
    QCommandLineOption paintReportOption(QStringLiteral("paint-report"),
                                         QStringLiteral("Report gauge paints each second."));
    // Left out of the --help text, yet parsed like the others.
    paintReportOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(autoConnectOption);
    parser.addOption(paintReportOption);
    // Every option has to be added before this call. It ends the process itself for --help,
    // --version, an unknown option or a missing value, so the code below runs only for arguments
    // the parser accepted.
    parser.process(app);

    CommandLine result;
    result.demo = parser.isSet(demoOption);
    result.log = parser.isSet(logOption);
    // Made absolute against the working directory of this moment, so a later change of directory
    // does not move the capture. Without the option the path stays empty, which means no capture.
    if (parser.isSet(recordOption))
        result.record = QFileInfo(parser.value(recordOption)).absoluteFilePath();
    result.diagnose = parser.isSet(diagnoseOption);
    result.port = parser.value(portOption);
    result.json = parser.isSet(jsonOption);
    // "--port=" counts as set but carries an empty value; only isSet() tells it from a missing
    // --port, which is fine.
    if (parser.isSet(portOption) && result.port.isEmpty())
        result.usageError = QStringLiteral("--port needs a device.");
    // Without --com the field stays 0, which is no valid port number and so means "not given".
    // Text that is no number also converts to 0, but with ok false, and is refused.
    if (parser.isSet(comOption)) {
        bool ok = false;
        result.com = parser.value(comOption).toInt(&ok);
        // "--com 5" leaves com at 5 along with the error, so usageError must be looked at before
        // com is used. The clash with --port is reported only when the number itself is valid.
        if (!ok || result.com < 1 || result.com > 4)
            result.usageError = QStringLiteral("--com takes a port number from 1 to 4.");
        else if (parser.isSet(portOption))
            result.usageError = QStringLiteral("--com and --port name the port twice; give one.");
    }
    // Without the option the struct's default of 10 stands. The upper limit is one day: 24 * 3600
    // = 86400.
    if (parser.isSet(secondsOption)) {
        bool ok = false;
        result.seconds = parser.value(secondsOption).toInt(&ok);
        if (!ok || result.seconds < 1 || result.seconds > 86400)
            result.usageError = QStringLiteral("--seconds takes a whole number from 1 to 86400.");
    }
    result.autoConnect = parser.isSet(autoConnectOption);
    result.paintReport = parser.isSet(paintReportOption);
    // The first source that is set wins: the option, then the environment variable, then the
    // executable's folder. Being set is what counts, not having text in it.
    if (parser.isSet(homeOption))
        result.home = parser.value(homeOption);
    else if (qEnvironmentVariableIsSet("VORTANA_HOME"))
        result.home = qEnvironmentVariable("VORTANA_HOME");
    else
        result.home = QCoreApplication::applicationDirPath();
    result.home = QDir(result.home).absolutePath();
    return result;
}

} // namespace vortana
