#include "DisplayCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vortana::program {

namespace {

// The value of a Qt option given as `-name VALUE`, `--name VALUE` or `-name=VALUE`.
QString qtOption(const QStringList &arguments, const QString &name)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--"))
            break;
        const QString bare = arg.startsWith(QLatin1String("--")) ? arg.mid(2)
                             : arg.startsWith(u'-')              ? arg.mid(1)
                                                                 : QString();
        if (bare == name && i + 1 < arguments.size())
            return arguments.at(i + 1);
        if (bare.startsWith(name + u'='))
            return bare.mid(name.size() + 1);
    }
    return {};
}

// The platforms Qt will try, in order: `-platform`, else $QT_QPA_PLATFORM (a list
// separated by ';'), else the default of Debian's Qt, which a Wayland session changes.
QStringList platformCandidates(const QStringList &arguments)
{
    QString spec = qtOption(arguments, QStringLiteral("platform"));
    if (spec.isEmpty())
        spec = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (spec.isEmpty()) {
        if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"))
            return {}; // Qt chooses between Wayland and X itself
        spec = QStringLiteral("xcb");
    }
    return spec.split(u';', Qt::SkipEmptyParts);
}

QString platformName(const QString &candidate)
{
    return candidate.section(u':', 0, 0);
}

// `fb=/dev/fb1` and the like, after the platform's name.
QString platformParameter(const QString &candidate, const QString &key)
{
    const QStringList parts = candidate.split(u':');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts.at(i).startsWith(key + u'='))
            return parts.at(i).mid(key.size() + 1);
    }
    return {};
}

// Opened without waiting: a named pipe given as the device must not hold the start up.
QString frameBufferProblem(const QString &device)
{
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        if (error == EACCES || error == EPERM)
            return reason + QStringLiteral("; check that the user is in the group video "
                                           "(usermod -aG video USER, then log in again)");
        return reason + QStringLiteral("; check that the display is connected and its "
                                       "driver gives a frame buffer (ls /dev/fb*), or choose "
                                       "another platform in QT_QPA_PLATFORM (eglfs draws "
                                       "through KMS)");
    }
    fb_fix_screeninfo info = {};
    const bool frameBuffer = ::ioctl(fd, FBIOGET_FSCREENINFO, &info) == 0;
    ::close(fd);
    if (frameBuffer)
        return {};
    return QStringLiteral("not a frame buffer; check the fb= of QT_QPA_PLATFORM (ls /dev/fb*)");
}

bool anyDeviceMatches(const QString &folder, const QString &pattern)
{
    return !QDir(folder).entryList({pattern}, QDir::System | QDir::Files).isEmpty();
}

// Debian's package of each platform plugin, and the plugin's files: an install without
// recommended packages lacks some, and Qt's own words for it name neither.
struct PlatformPlugin
{
    const char *platform;
    const char *package;
    QStringList files;
};

const PlatformPlugin *platformPlugin(const QString &name)
{
    static const QList<PlatformPlugin> kPlugins = {
        {"xcb", "libqt6gui6", {QStringLiteral("libqxcb.so")}},
        {"linuxfb", "libqt6gui6", {QStringLiteral("libqlinuxfb.so")}},
        {"offscreen", "libqt6gui6", {QStringLiteral("libqoffscreen.so")}},
        {"eglfs", "libqt6opengl6", {QStringLiteral("libqeglfs.so")}},
        {"vnc", "qt6-qpa-plugins", {QStringLiteral("libqvnc.so")}},
        {"wayland",
         "qt6-wayland",
         {QStringLiteral("libqwayland-generic.so"), QStringLiteral("libqwayland-egl.so")}},
        {"wayland-egl", "qt6-wayland", {QStringLiteral("libqwayland-egl.so")}},
    };
    for (const PlatformPlugin &plugin : kPlugins) {
        if (name == QLatin1String(plugin.platform))
            return &plugin;
    }
    return nullptr;
}

// Whether Qt can find one of the plugin's files where it looks for platforms.
bool pluginInstalled(const PlatformPlugin &plugin)
{
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString &folder : std::as_const(folders)) {
        for (const QString &file : plugin.files) {
            if (QFileInfo::exists(folder + QStringLiteral("/platforms/") + file))
                return true;
        }
    }
    return false;
}

// Why one platform's display cannot be reached; empty when it may, or when only Qt can
// tell.
QString deviceProblem(const QString &candidate, const QStringList &arguments)
{
    const QString name = platformName(candidate);
    const QString head = QStringLiteral("vortana: no usable display: platform %1, ").arg(name);
    if (name == QLatin1String("linuxfb")) {
        QString device = platformParameter(candidate, QStringLiteral("fb"));
        if (device.isEmpty())
            device = QStringLiteral("/dev/fb0");
        const QString why = frameBufferProblem(device);
        return why.isEmpty() ? QString() : head + QStringLiteral("device %1: %2").arg(device, why);
    }
    if (name == QLatin1String("eglfs")) {
        if (anyDeviceMatches(QStringLiteral("/dev/dri"), QStringLiteral("card*")) ||
            anyDeviceMatches(QStringLiteral("/dev"), QStringLiteral("fb*")))
            return {};
        return head + QStringLiteral("no device /dev/dri/card* or /dev/fb*; check that the "
                                     "display is connected and its graphics driver is loaded");
    }
    if (name == QLatin1String("xcb")) {
        QString display = qtOption(arguments, QStringLiteral("display"));
        if (display.isEmpty())
            display = qEnvironmentVariable("DISPLAY");
        if (!display.isEmpty())
            return {}; // whether the server answers only a connection can tell
        return head + QStringLiteral("no X display (DISPLAY is not set); check that it "
                                     "starts in a desktop session, or use "
                                     "QT_QPA_PLATFORM=linuxfb or eglfs on a console");
    }
    if (name == QLatin1String("wayland")) {
        QString socket = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
        if (!QDir::isAbsolutePath(socket)) {
            const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
            if (runtime.isEmpty())
                return head + QStringLiteral("XDG_RUNTIME_DIR is not set; check that it "
                                             "starts in a desktop session");
            socket = runtime + u'/' + socket;
        }
        if (QFileInfo::exists(socket))
            return {};
        return head + QStringLiteral("device %1: no compositor listens there; check that "
                                     "it starts in a Wayland session, or choose another "
                                     "platform in QT_QPA_PLATFORM")
                          .arg(socket);
    }
    return {};
}

// Why one platform cannot start: its display, else its plugin.
QString candidateProblem(const QString &candidate, const QStringList &arguments)
{
    if (QString problem = deviceProblem(candidate, arguments); !problem.isEmpty())
        return problem;
    const QString name = platformName(candidate);
    const PlatformPlugin *plugin = platformPlugin(name);
    if (!plugin || pluginInstalled(*plugin))
        return {};
    return QStringLiteral("vortana: no usable display: platform %1, its Qt plugin is not "
                          "installed; check that the package %2 is installed (apt-get install "
                          "%2)")
        .arg(name, QLatin1String(plugin->package));
}

// While the catch is on: the platform tried, Qt's notes held back until it is known
// whether they end in a failure, and the handler to give them to.
struct Catch
{
    QString platform;
    struct Note
    {
        QtMsgType type;
        const char *category; // Qt's category names are string literals
        QString message;
    };
    QList<Note> held;
    QString firstNote; // the first of them names the fault best
    QtMessageHandler previous = nullptr;
    bool on = false;
};

Catch &theCatch()
{
    static Catch state;
    return state;
}

void pass(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (theCatch().previous)
        theCatch().previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Catch &state = theCatch();
    // Any fatal error while the application object is made comes from the platform.
    if (type == QtFatalMsg) {
        const QString note = state.firstNote.isEmpty()
                                 ? message.section(u'\n', 0, 0).section(QLatin1String(". "), 0, 0)
                                 : state.firstNote;
        const QString line =
            QStringLiteral("vortana: no usable display: platform %1, %2; check that the display "
                           "or the desktop session is there, or choose another platform in "
                           "QT_QPA_PLATFORM\n")
                .arg(state.platform, note);
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        ::_exit(kNoDisplayExit);
    }
    if (state.firstNote.isEmpty())
        state.firstNote = message.section(u'\n', 0, 0);
    state.held.append({type, context.category, message});
}

} // namespace

QString DisplayProblem(const QStringList &arguments)
{
    const QStringList candidates = platformCandidates(arguments);
    // Qt goes on to the next platform only when one cannot even be created: X and Wayland
    // without their server; the frame buffer platforms are created in any case.
    QString first;
    for (const QString &candidate : candidates) {
        const QString problem = candidateProblem(candidate, arguments);
        if (problem.isEmpty())
            return {};
        if (first.isEmpty())
            first = problem;
        const QString name = platformName(candidate);
        if (name == QLatin1String("linuxfb") || name == QLatin1String("eglfs"))
            break;
    }
    return first;
}

void CatchDisplayFailure(const QStringList &arguments)
{
    Catch &state = theCatch();
    const QStringList candidates = platformCandidates(arguments);
    QStringList names;
    for (const QString &candidate : candidates)
        names << platformName(candidate);
    state.platform = names.isEmpty() ? QStringLiteral("default") : names.join(u';');
    state.previous = qInstallMessageHandler(onMessage);
    state.on = true;
}

void EndDisplayCatch()
{
    Catch &state = theCatch();
    if (!state.on)
        return;
    qInstallMessageHandler(state.previous);
    state.on = false;
    for (const Catch::Note &note : std::as_const(state.held))
        pass(note.type, QMessageLogContext(nullptr, 0, nullptr, note.category), note.message);
    state.held.clear();
}

} // namespace vortana::program
