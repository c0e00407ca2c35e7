// Renders the fault code screen in every shipped scheme and resolution into
// PNG files, against the simulated unit on a pseudo-terminal: two codes
// stored (13 now, 08 three starts ago), then after ERASE, Yes. Not a test.
#include "AppContext.h"
#include "HomeWriter.h"
#include "ListFile.h"
#include "QtSerialLink.h"
#include "SavePng.h"
#include "ShotStart.h"
#include "SimulatorThread.h"
#include "SkinsAndColors.h"
#include "TempHome.h"
#include "TestServices.h"
#include "WakeUnit.h"
#include "frmCodes.h"
#include "frmQuestion.h"

#include <QTest>

#include <QApplication>
#include <QDir>

#include <cstdio>

using namespace vortana;
using namespace vortana::screens;

namespace {} // namespace

// Takes three pictures of the fault code screen for each scheme and resolution: the codes read,
// the erase question, and the screen after erasing. One home, one set of services and one
// AppContext serve the whole run, while the simulated unit, its link and the screen are made anew
// in each pass. Read and Erase only start a visit to the unit, so visited must report its end
// before a picture is taken. Failed pictures are counted and the run goes on, but a unit that does
// not start ends it.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString out = ShotFolder(argc, argv);

    test::TempHome home;
    if (!LayOutShotHome(home, assets::HomePart::Skins | assets::HomePart::LocalIni))
        return 1;
    QString error;
    test::TestServices services;
    AppContext app;
    services.wire(app, {.time = test::TestServices::Time::System,
                        .store = test::TestServices::Store::User,
                        .yield = test::TestServices::Yield::RunEvents});
    app.home = home.path();
    AppState &s = app.state;
    s.skin.LocalIniPath = home.localIni();
    s.choices.ComPort = 1;

    int failures = 0;
    for (const QString &resolution : ListFileLines(home.path(QStringLiteral("DisplayList.ini")))) {
        const QString list = home.path(QStringLiteral("Skins/%1List.ini").arg(resolution));
        for (const QString &scheme : ListFileLines(list)) {
            s.skin.UseSkins = true;
            s.skin.SkinScheme = s.skin.PreviousSkinScheme = scheme;
            s.skin.FormResolution = resolution;
            SkinsAndColors::LoadColors(app);
            const QString tag = scheme + QLatin1Char('_') + resolution;

            // Erasing changes what the unit stores, so every pass starts a new one with both codes
            // in place.
            ecusim::EcuOptions unit;
            unit.codes = {{0x13, 0}, {0x08, 3}};
            ecusim::SimulatorThread sim(unit);
            // The unit is woken only if it started, as the second test is skipped when the first
            // fails.
            if (!sim.start(&error) || !test::WakeUnit(sim.slavePath())) {
                std::fprintf(stderr, "no unit: %s\n", qPrintable(error));
                return 1;
            }
            const QString device = sim.slavePath();
            // The link asks for a device by port number; the number is ignored, so whatever
            // ComPort holds, the simulated unit's terminal is opened.
            link::QtSerialLink channel([device](int) { return device; });
            auto *codes = new frmCodes(app, &channel);
            codes->Load();
            codes->show();
            // The visit runs on the event loop: the shot waits for its end.
            const auto visited = [codes] {
                // Runs the event loop until the visit is over, and gives false if that takes
                // longer than 10 seconds.
                return QTest::qWaitFor([codes] { return !codes->visiting(); }, 10000);
            };
            codes->Read();
            // A visit that times out skips the picture and counts as one failure, not two.
            failures += !visited() || !SavePng(*codes, out, QStringLiteral("codes_") + tag);
            {
                // This question is only for the picture and is never answered. The block destroys
                // it before the real erase begins.
                screens::frmQuestion question(app, frmCodes::eraseQuestion(), *codes);
                question.show();
                failures += !SavePng(question, out, QStringLiteral("codes_question_") + tag);
            }
            // The answer must be queued before Erase asks for it.
            services.prompter.answers.push_back(Answer::Yes);
            codes->Erase();
            failures += !visited() || !SavePng(*codes, out, QStringLiteral("codes_erased_") + tag);
            codes->close();
            // The screen holds a pointer to channel, so it has to go before channel and sim are
            // destroyed at the end of the pass.
            delete codes;
            QCoreApplication::processEvents();
        }
    }
    return failures == 0 ? 0 : 1;
}
