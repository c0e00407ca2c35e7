// Renders the default skins and the rest of the runtime home into a folder.
#include "HomeWriter.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Runs inside the build, where there is no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the default skin schemes, lists and settings."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Home folder to fill."),
                                 QStringLiteral("dir"));
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("Write only 'skins' or only 'local-ini'."),
                                  QStringLiteral("part"));
    parser.addOption(out);
    parser.addOption(only);
    parser.process(app);

    if (!parser.isSet(out)) {
        std::fprintf(stderr, "--out is required\n");
        return 2;
    }
    Assets::HomeParts parts = Assets::HomePart::Skins | Assets::HomePart::LocalIni;
    if (parser.isSet(only)) {
        const QString part = parser.value(only);
        if (part == QLatin1String("skins")) {
            parts = Assets::HomePart::Skins;
        } else if (part == QLatin1String("local-ini")) {
            parts = Assets::HomePart::LocalIni;
        } else {
            std::fprintf(stderr, "unknown part: %s\n", qPrintable(part));
            return 2;
        }
    }

    QString error;
    if (!Assets::writeHome(parser.value(out), parts, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
