#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vortana {

bool AsksOnlyForInformation(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" ||
            arg == "--version" || arg == "-?")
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
    parser.addOption(homeOption);
    const QCommandLineOption recordOption(
        QStringLiteral("record"),
        QStringLiteral("Write every byte to and from the engine control unit, with its time, "
                       "to FILE (text; vortana-ecusim --replay FILE plays it back)."),
        QStringLiteral("FILE"));
    parser.addOption(demoOption);
    parser.addOption(recordOption);
    parser.process(app);

    CommandLine result;
    result.demo = parser.isSet(demoOption);
    if (parser.isSet(recordOption))
        result.record = QFileInfo(parser.value(recordOption)).absoluteFilePath();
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
