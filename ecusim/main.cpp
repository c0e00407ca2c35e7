// The simulated engine control unit on a pseudo-terminal, for running the program
// or its tests on a machine with no car, or a unit replaying a capture of a real one.
// The first line of standard output is the slave path to open as the serial port;
// nothing else is written there.

#include "CaptureReplay.h"
#include "EcuCommandLine.h"
#include "PtyServer.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

using namespace vortana::ecusim;

namespace {

// Index 1 is the end the signal handler writes, index 0 the end the event loop watches. It is
// global because a signal handler gets no pointer to data of its own.
int g_signalPipe[2] = {-1, -1};

// Runs at whatever point the signal struck, so it keeps to write(), which is async-signal-safe; Qt
// calls may lock or allocate and have to wait for the event loop.
void onSignal(int)
{
    const char byte = 1;
    // The value of the byte carries nothing, its arrival does. The result is taken into an unused
    // variable because a handler has no way to report it.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// Makes link a symbolic link to target; an existing symbolic link is replaced, any
// other file is left alone.
bool makeLink(const QString &link, const QString &target, QString *error)
{
    const QFileInfo info(link);
    // Asked before exists(), which follows links: a link left by an earlier run whose terminal is
    // gone counts as not existing, yet it still occupies the name and has to be removed first.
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

// Takes the link away only while it still leads to this unit's terminal, so one that another run
// has since pointed elsewhere survives. symLinkTarget() gives an absolute path, hence the absolute
// form on the other side.
void removeLink(const QString &link, const QString &target)
{
    const QFileInfo info(link);
    if (info.isSymLink() && info.symLinkTarget() == QFileInfo(target).absoluteFilePath())
        QFile::remove(link);
}

void addOptions(QCommandLineParser &parser, const QCommandLineOption &versionOption)
{
    parser.setApplicationDescription(
        QStringLiteral("Simulated engine control unit served on a pseudo-terminal. Prints the "
                       "terminal's path as the first line and runs until interrupted."));
    parser.addHelpOption();
    parser.addOption(versionOption);
    AddEcuOptions(parser);
    parser.addOption({QStringLiteral("link"),
                      QStringLiteral("Also make this path a symbolic link to the terminal."),
                      QStringLiteral("path")});
    parser.addOption({QStringLiteral("end-with-stdin"),
                      QStringLiteral("End when standard input closes: a program that starts "
                                     "the unit keeps a pipe to it open, and whatever way that "
                                     "program ends, the unit ends with it.")});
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
}

// Hands back the exit code for a mistake on the command line, 2, so that a caller can tell it from
// the 1 that main returns when the terminal, the link or the signal setup fails.
int usageError(const QString &why)
{
    std::fprintf(stderr, "vortana-ecusim: %s\n", qPrintable(why));
    return 2;
}

// The unit the options describe: the simulated engine, or the unit of a capture.
// Nothing, with the exit code in *exitCode, for a mistake.
std::optional<EcuModel> unitOf(const QCommandLineParser &parser, int *exitCode)
{
    QString error;
    // Parsed for a replay too: ReplayModel takes these options along with the capture.
    const std::optional<EcuOptions> options = EcuOptionsFromParser(parser, &error);
    if (!options) {
        *exitCode = usageError(error);
        return std::nullopt;
    }
    const bool replaying = parser.isSet(QStringLiteral("replay"));
    if (!replaying &&
        (parser.isSet(QStringLiteral("line-rate")) || parser.isSet(QStringLiteral("loop")))) {
        *exitCode = usageError(QStringLiteral("--line-rate and --loop go with --replay"));
        return std::nullopt;
    }
    if (!replaying)
        return EcuModel(*options);
    // The capture decides what the unit offers; --wake may still override its wake-up.
    if (parser.isSet(QStringLiteral("registers"))) {
        *exitCode = usageError(QStringLiteral("--registers does not go with --replay: the "
                                              "capture tells which registers the unit offers"));
        return std::nullopt;
    }
    const std::optional<Capture> capture =
        ReadCaptureFile(parser.value(QStringLiteral("replay")), &error);
    if (!capture) {
        *exitCode = usageError(error);
        return std::nullopt;
    }
    ReplayOptions replay;
    replay.lineRate = parser.isSet(QStringLiteral("line-rate"));
    replay.loop = parser.isSet(QStringLiteral("loop"));
    // options->wakeBytes holds a value even when --wake was not given, so it is copied only on
    // request; otherwise it would displace what ReplayOptions starts with.
    if (parser.isSet(QStringLiteral("wake")))
        replay.wakeBytes = options->wakeBytes;
    QStringList offered;
    // Lists registers as two upper-case hex digits: 11 becomes "0b", then "0B".
    for (int r = 0; r < 256; ++r) {
        if (capture->offered.test(r))
            offered << QStringLiteral("%1").arg(r, 2, 16, QLatin1Char('0')).toUpper();
    }
    // Goes to standard error because a starting program reads the first line of standard output as
    // the slave path.
    std::fprintf(stderr, "vortana-ecusim: replaying %lld frames; registers offered: %s\n",
                 static_cast<long long>(capture->frameCount()),
                 qPrintable(offered.join(QLatin1Char(' '))));
    return ReplayModel(*capture, replay, *options);
}

// SIGINT and SIGTERM end the event loop through a socket pair, so the terminal
// and the link are taken away on the way out. False when the pair cannot be made.
bool quitOnSignals(QCoreApplication &app, QSocketNotifier *&notifier)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        std::perror("vortana-ecusim: socketpair");
        return false;
    }
    notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    // Runs in the event loop, where Qt calls are allowed again. The byte is read off because the
    // notifier would keep firing while it waits there.
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls the signal interrupts are resumed where the kernel can do so. Ending does not
    // depend on an interrupted call, since the byte in the socket pair wakes the loop.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return true;
}

// The kernel closes the starting program's end of the pipe however that program ends,
// killed or crashed included; what it writes there means nothing.
void quitWhenInputCloses(QCoreApplication &app)
{
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char bytes[256];
        // Input is read and thrown away; left in the pipe, it would keep the notifier firing and
        // hide the end of file behind it.
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        // 0 is the end of the input. EINTR and EAGAIN pass and are waited out; other errors count
        // as closed.
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            // A descriptor at its end stays readable, so the notifier would fire again until the
            // loop has ended.
            notifier->setEnabled(false);
            QCoreApplication::quit();
        }
    });
}

// Shows traffic from the unit's side: "<-" is what the client sent, "->" what the unit answered.
// PtyServer emits bytesSent with all the bytes that were due, so bytes dropped on a full terminal
// appear here as well.
void traceBytes(PtyServer &server)
{
    // Bytes FF FF EF come out as "FF FF EF"; toHex() alone gives lower case.
    auto hex = [](const QByteArray &bytes) { return bytes.toHex(' ').toUpper(); };
    QObject::connect(&server, &PtyServer::bytesReceived, [hex](const QByteArray &bytes) {
        std::fprintf(stderr, "<- %s\n", hex(bytes).constData());
    });
    QObject::connect(&server, &PtyServer::bytesSent, [hex](const QByteArray &bytes) {
        std::fprintf(stderr, "-> %s\n", hex(bytes).constData());
    });
}

} // namespace

// Keeps an order: the terminal is opened first, since its path is needed for the link; the link
// exists before the path is printed, so a reader of that line can use either; serving starts last.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vortana-ecusim"));

    QCommandLineParser parser;
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Shows the version and ends."));
    addOptions(parser, versionOption);
    // Ends the process itself for --help and for options it does not know, so what follows sees a
    // well-formed command line.
    parser.process(app);
    if (parser.isSet(versionOption)) {
        std::printf("vortana-ecusim %s\n%s", vortana::kVersion, vortana::kLicenceNotice);
        return 0;
    }
    int exitCode = 0;
    std::optional<EcuModel> model = unitOf(parser, &exitCode);
    if (!model)
        return exitCode;

    QString error;
    // Declared after app, so it is destroyed before the application object on every return below.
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
    QSocketNotifier *signalNotifier = nullptr;
    if (!quitOnSignals(app, signalNotifier))
        return 1;
    if (parser.isSet(QStringLiteral("end-with-stdin")))
        quitWhenInputCloses(app);
    if (parser.isSet(QStringLiteral("trace")))
        traceBytes(server);
    // The server has already closed its terminal when this arrives. quit() makes exec() return 0,
    // so a dropped line counts as a normal end.
    QObject::connect(&server, &PtyServer::hungUp, &app, [] {
        std::fprintf(stderr, "vortana-ecusim: line dropped\n");
        QCoreApplication::quit();
    });

    std::printf("%s\n", qPrintable(server.slavePath()));
    // Standard output into a pipe is buffered in blocks; without the flush the starting program
    // would wait for the path until this one ends.
    std::fflush(stdout);
    // Sets up the notifier and timer, but nothing is answered until exec() runs. What a client
    // writes in between waits in the terminal.
    server.serve();

    const int code = app.exec();
    // The path stays set after a line drop, because close() leaves it alone, so the link is found
    // and removed in that case too.
    if (!link.isEmpty())
        removeLink(link, server.slavePath());
    // After a line drop this is a second close, which does nothing: the descriptors are already
    // -1.
    server.close();
    // Goes before the descriptors are closed, so that it does not watch a closed one. Deleting it
    // also takes it off the list of app's children, so it is not deleted twice.
    delete signalNotifier;
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    return code;
}
