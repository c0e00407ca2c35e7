#include "AppContext.h"
#include "Clock.h"
#include "CommandLine.h"
#include "Prompter.h"
#include "SettingsStore.h"
#include "StartUp.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace {

class ShellPrompter final : public vortana::Prompter {
public:
    vortana::Answer prompt(const QString &text, const QString &title, int style) override
    {
        QMessageBox::information(nullptr, title, text);
        return vortana::Answer::Ok;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vortana"));
    QApplication::setApplicationVersion(QStringLiteral(VORTANA_VERSION));
    // The program ends when the main menu closes, not when the last window does:
    // screens hand over to each other by closing themselves.
    QApplication::setQuitOnLastWindowClosed(false);

    const vortana::CommandLine options = vortana::ParseCommandLine(application);

    vortana::SystemClock clock;
    vortana::QSettingsStore settings;
    ShellPrompter prompter;
    vortana::AppContext app;
    app.home = options.home;
    app.clock = &clock;
    app.settings = &settings;
    app.prompter = &prompter;
    app.yieldEvents = [] { QCoreApplication::processEvents(); };

    QWidget shell;
    vortana::StartUp(app, {{}, [&](vortana::AppContext &) {
                               shell.setWindowTitle(QStringLiteral("VortanaNissanCarPc"));
                               shell.resize(500, 300);
                               shell.show();
                               QObject::connect(&application, &QApplication::lastWindowClosed,
                                                &application, &QApplication::quit);
                           }});
    return QApplication::exec();
}
