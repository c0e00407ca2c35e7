// The simulated engine control unit on a pseudo-terminal, for running the program
// or its tests on a machine with no car, or a unit replaying a capture of a real one.
// The first line of standard output is the slave path to open as the serial port.

#include "CaptureReplay.h"
#include "EcuCommandLine.h"
#include "PtyServer.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

using namespace vortana::ecusim;

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// Makes link a symbolic link to target; an existing symbolic link is replaced, any
// other file is left alone.
bool makeLink(const QString &link, const QString &target, QString *error)
{
    const QFileInfo info(link);
    if (info.isSymLink()) {
        if (!QFile::remove(link)) {
            *error = QStringLiteral("cannot replace the link %1").arg(link);
            return false;
        }
    } else if (info.exists()) {
        *error =
            QStringLiteral("%1 exists and is not a symbolic link; not overwriting it").arg(link);
        return false;
    }
    if (!QFile::link(target, link)) {
        *error = QStringLiteral("cannot create the link %1").arg(link);
        return false;
    }
    return true;
}

void removeLink(const QString &link, const QString &target)
{
    const QFileInfo info(link);
    if (info.isSymLink() && info.symLinkTarget() == QFileInfo(target).absoluteFilePath())
        QFile::remove(link);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vortana-ecusim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulated engine control unit served on a pseudo-terminal. Prints the "
                       "terminal's path as the first line and runs until interrupted."));
    parser.addHelpOption();
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Shows the version and ends."));
    parser.addOption(versionOption);
    AddEcuOptions(parser);
    parser.addOption({QStringLiteral("link"),
                      QStringLiteral("Also make this path a symbolic link to the terminal."),
                      QStringLiteral("path")});
    parser.addOption({QStringLiteral("trace"),
                      QStringLiteral("Write every byte heard and sent to standard error.")});
    parser.addOption(
        {QStringLiteral("replay"),
         QStringLiteral("Be the unit of a capture: a file written by vortana --record, or the "
                        "raw bytes a unit sent from a stream request on. Offers the registers "
                        "the capture shows and streams its frames."),
         QStringLiteral("file")});
    parser.addOption({QStringLiteral("line-rate"),
                      QStringLiteral("With --replay: send the frames back to back at 960 bytes "
                                     "a second, not at the captured pace.")});
    parser.addOption({QStringLiteral("loop"),
                      QStringLiteral("With --replay: start again at the end of the capture "
                                     "rather than fall silent.")});
    parser.process(app);
    if (parser.isSet(versionOption)) {
        std::printf("vortana-ecusim %s\n%s", vortana::kVersion, vortana::kLicenceNotice);
        return 0;
    }

    auto usageError = [](const QString &why) {
        std::fprintf(stderr, "vortana-ecusim: %s\n", qPrintable(why));
        return 2;
    };
    QString error;
    const std::optional<EcuOptions> options = EcuOptionsFromParser(parser, &error);
    if (!options)
        return usageError(error);

    const bool replaying = parser.isSet(QStringLiteral("replay"));
    if (!replaying &&
        (parser.isSet(QStringLiteral("line-rate")) || parser.isSet(QStringLiteral("loop"))))
        return usageError(QStringLiteral("--line-rate and --loop go with --replay"));
    std::optional<EcuModel> model;
    if (replaying) {
        // The capture decides what the unit offers; --wake may still override its wake-up.
        if (parser.isSet(QStringLiteral("registers")))
            return usageError(QStringLiteral("--registers does not go with --replay: the "
                                             "capture tells which registers the unit offers"));
        const std::optional<Capture> capture =
            ReadCaptureFile(parser.value(QStringLiteral("replay")), &error);
        if (!capture)
            return usageError(error);
        ReplayOptions replay;
        replay.lineRate = parser.isSet(QStringLiteral("line-rate"));
        replay.loop = parser.isSet(QStringLiteral("loop"));
        if (parser.isSet(QStringLiteral("wake")))
            replay.wakeBytes = options->wakeBytes;
        QStringList offered;
        for (int r = 0; r < 256; ++r) {
            if (capture->offered.test(r))
                offered << QStringLiteral("%1").arg(r, 2, 16, QLatin1Char('0')).toUpper();
        }
        std::fprintf(stderr, "vortana-ecusim: replaying %lld frames; registers offered: %s\n",
                     static_cast<long long>(capture->frameCount()),
                     qPrintable(offered.join(QLatin1Char(' '))));
        model.emplace(ReplayModel(*capture, replay, *options));
    } else {
        model.emplace(*options);
    }

    PtyServer server(std::move(*model));
    if (!server.open(&error)) {
        std::fprintf(stderr, "vortana-ecusim: %s\n", qPrintable(error));
        return 1;
    }
    const QString link = parser.value(QStringLiteral("link"));
    if (!link.isEmpty() && !makeLink(link, server.slavePath(), &error)) {
        std::fprintf(stderr, "vortana-ecusim: %s\n", qPrintable(error));
        return 1;
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        std::perror("vortana-ecusim: socketpair");
        return 1;
    }
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);

    if (parser.isSet(QStringLiteral("trace"))) {
        auto hex = [](const QByteArray &bytes) { return bytes.toHex(' ').toUpper(); };
        QObject::connect(&server, &PtyServer::bytesReceived, [hex](const QByteArray &bytes) {
            std::fprintf(stderr, "<- %s\n", hex(bytes).constData());
        });
        QObject::connect(&server, &PtyServer::bytesSent, [hex](const QByteArray &bytes) {
            std::fprintf(stderr, "-> %s\n", hex(bytes).constData());
        });
    }
    QObject::connect(&server, &PtyServer::hungUp, &app, [] {
        std::fprintf(stderr, "vortana-ecusim: line dropped\n");
        QCoreApplication::quit();
    });

    std::printf("%s\n", qPrintable(server.slavePath()));
    std::fflush(stdout);
    server.serve();

    const int code = app.exec();
    if (!link.isEmpty())
        removeLink(link, server.slavePath());
    server.close();
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    return code;
}
