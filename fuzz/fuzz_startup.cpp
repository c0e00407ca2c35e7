// Start-up with any Local.Ini, then the colour settings screen opened on any
// DisplayList.ini and scheme list files: nothing crashes, no list name leads
// outside the home folder, and start-up always reaches the main menu.
#include "AppContext.h"
#include "ColorsFixture.h"
#include "FakeSerialLink.h"
#include "FuzzInput.h"
#include "SkinLists.h"
#include "SkinsAndColors.h"
#include "StartUp.h"
#include "frmColors.h"
#include "frmMain.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace vortana;

namespace {

// One fixture serves every input, so files and state from one run are still there in the next
// unless that run replaces them.
std::unique_ptr<test::ColorsHome> g_home;

// Aborting makes libFuzzer record the current input as a crash and keep it.
[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "fuzz_startup: %s %s\n", what, qPrintable(detail));
    std::abort();
}

// Only a whole name of "." or ".." is refused, so "a..b" passes while "../x" fails on its slash. A
// NUL is refused because it would end the path early wherever it is handled as a C string.
bool isSingleName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u".." &&
           name != u"." && !name.contains(QChar(0));
}

void checkList(const screens::ListFile &list, const char *which)
{
    for (const QString &name : list.names)
        if (!isSingleName(name))
            fail(which, QStringLiteral("offers a name that is not one folder: ") + name);
}

bool portOutOfRange(const AppContext &a)
{
    return a.state.choices.ComPort < 1 || a.state.choices.ComPort > 4;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Has to come before the QApplication, which picks its platform plugin as it is built;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "fuzz_startup";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    g_home = std::make_unique<test::ColorsHome>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    test::ColorsHome &home = *g_home;
    const quint8 which = in.byte();
    // Local.Ini first, then the three list files; each piece ends at a 0x00 byte
    // pair's length prefix so an input can shape every file.
    const QByteArray localIni = in.take(std::size_t(in.below(2048)));
    const QByteArray displayList = in.take(std::size_t(in.below(512)));
    const QByteArray list500 = in.take(std::size_t(in.below(512)));
    const QByteArray listOther = in.rest();

    home.write(QStringLiteral("Local.Ini"), localIni);
    // Without the removal, a list written for an earlier input would still be there in the
    // missing-file case.
    if (which & 1)
        home.write(QStringLiteral("DisplayList.ini"), displayList);
    else
        home.remove(QStringLiteral("DisplayList.ini"));
    home.write(QStringLiteral("Skins/500x300List.ini"), list500);
    home.write(QStringLiteral("Skins/800x480List.ini"), listOther);

    AppContext &app = home.app;
    // The context outlives each input, so settings taken from the previous Local.Ini are dropped
    // here.
    app.state = AppState{};
    home.prompter.shown.clear();
    int mainMenus = 0;
    StartUpHooks hooks;
    hooks.loadColors = [](AppContext &a) { SkinsAndColors::LoadColors(a); };
    hooks.showMainMenu = [&](AppContext &a) {
        ++mainMenus;
        if (!(which & 4))
            return;
        // The main menu restores its port and units from Local.Ini as it loads.
        screens::ScreenServices services;
        services.makeLink = [](QObject *parent) -> link::SerialLink * {
            return new test::FakeSerialLink(nullptr, parent);
        };
        services.showMessage = [](AppContext &, const QString &, QWidget *) {};
        services.showAbout = [](AppContext &, QWidget *) {};
        screens::frmMain screen(a, services, {});
        // The screen lives on the stack, so closing it must not delete it.
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        screen.Load();
        if (portOutOfRange(a))
            fail("the main menu took a port outside 1 to 4");
    };
    StartUp(app, hooks);
    // Exactly one showing passes: a second one aborts just as none does.
    if (mainMenus != 1)
        fail("start-up did not reach the main menu");
    if (app.state.skin.FormResolution.isEmpty())
        fail("start-up left no display resolution");

    // The lists are read again straight from the home folder, the second for whichever resolution
    // start-up settled on.
    checkList(screens::ReadDisplayList(app.home), "DisplayList.ini");
    checkList(screens::ReadSchemeList(app.home, app.state.skin.FormResolution), "the scheme list");
    checkList(screens::ReadSchemeList(app.home, QStringLiteral("800x480")), "the 800x480 list");

    if (which & 2) {
        screens::ColorsServices services;
        services.showMainMenu = [] {};
        // Answers at once with no colour, so no modal dialog can hold up the run.
        services.chooseColor = [](const QColor &, QWidget *) { return std::optional<QColor>(); };
        auto *screen = new screens::frmColors(app, services);
        screen->Open();
        delete screen;
    }
    QFile::remove(home.path(QStringLiteral("ErrorLog.Txt")));
    return 0;
}
