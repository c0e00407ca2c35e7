// The simulated engine control unit on a pseudo-terminal, for running the program
// or its tests on a machine with no car. The first line of standard output is the
// slave path to open as the serial port.

#include "EcuCommandLine.h"
#include "PtyServer.h"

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
    addEcuOptions(parser);
    parser.addOption({QStringLiteral("link"),
                      QStringLiteral("Also make this path a symbolic link to the terminal."),
                      QStringLiteral("path")});
    parser.addOption({QStringLiteral("trace"),
                      QStringLiteral("Write every byte heard and sent to standard error.")});
    parser.process(app);

    QString error;
    const std::optional<EcuOptions> options = ecuOptionsFromParser(parser, &error);
    if (!options) {
        std::fprintf(stderr, "vortana-ecusim: %s\n", qPrintable(error));
        return 2;
    }

    PtyServer server(*options);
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
