// Renders the default skins and the rest of the runtime home into a folder.
#include "HomeWriter.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

// Returns 0 on success, 1 when writing fails and 2 for a command line it can't use, with the
// reason on stderr.
int main(int argc, char **argv)
{
    // Runs inside the build, where there is no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is built, so the variable has to be set
    // before it.
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the default skin schemes, lists and settings."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Home folder to fill."),
                                 QStringLiteral("dir"));
    const QCommandLineOption only(
        QStringLiteral("only"),
        QStringLiteral("Write only 'skins', only 'local-ini', or only 'icons' (then --out "
                       "is a hicolor theme folder)."),
        QStringLiteral("part"));
    const QCommandLineOption record(
        QStringLiteral("record"),
        QStringLiteral("File of the hashes of what was written before; files changed since "
                       "are kept."),
        QStringLiteral("file"));
    parser.addOption(out);
    parser.addOption(only);
    parser.addOption(record);
    // For --help or an option it doesn't know, process() ends the program itself and nothing below
    // runs.
    parser.process(app);

    if (!parser.isSet(out)) {
        std::fprintf(stderr, "--out is required\n");
        return 2;
    }
    QString error;
    // Icons are dealt with first because they go through WriteIcons and return; HomeParts and
    // --record play no role for them.
    if (parser.value(only) == QLatin1String("icons")) {
        if (!vortana::assets::WriteIcons(parser.value(out), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    // Without --only both parts are written; the option narrows this to one, and an unknown name
    // stops before anything is written.
    vortana::assets::HomeParts parts =
        vortana::assets::HomePart::Skins | vortana::assets::HomePart::LocalIni;
    if (parser.isSet(only)) {
        const QString part = parser.value(only);
        if (part == QLatin1String("skins")) {
            parts = vortana::assets::HomePart::Skins;
        } else if (part == QLatin1String("local-ini")) {
            parts = vortana::assets::HomePart::LocalIni;
        } else {
            std::fprintf(stderr, "unknown part: %s\n", qPrintable(part));
            return 2;
        }
    }

    QStringList kept;
    if (!vortana::assets::WriteHome(parser.value(out), parts, &error, parser.value(record),
                                    &kept)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Kept files are reported on stdout and don't count as a failure: the exit code stays 0.
    for (const QString &file : kept)
        std::printf("Kept %s: changed since it was written\n", qPrintable(file));
    return 0;
}
