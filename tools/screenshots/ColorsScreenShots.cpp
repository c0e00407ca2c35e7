// Renders the colour settings screen in every shipped scheme and resolution into
// PNG files, so its look can be checked by eye. Not a test.
#include "AppContext.h"
#include "ColorsScreen.h"
#include "HomeWriter.h"
#include "ShotStart.h"
#include "SkinLayout.h"
#include "SkinScheme.h"
#include "SkinsAndColors.h"
#include "TempHome.h"
#include "TestServices.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

// Takes two pictures of the colour settings screen for each pair of built-in scheme and
// resolution, one as it opens and one with solid colours toggled. The pairs come from the default
// tables, not from list files in the home. Each pair gets its own services and AppContext, so
// nothing carries over from the pair before. A picture that cannot be saved and a message shown to
// the user both count as failures, and either makes the exit status 1.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString out = ShotFolder(argc, argv);
    vortana::test::TempHome home;
    if (!LayOutShotHome(home,
                        vortana::assets::HomePart::Skins | vortana::assets::HomePart::LocalIni))
        return 1;

    int failures = 0;
    for (const vortana::assets::SkinScheme &scheme : vortana::assets::DefaultSchemes()) {
        for (const vortana::assets::Resolution &resolution :
             vortana::assets::DefaultResolutions()) {
            // New services for each pair keep prompter.shown to this pair's messages, so the check
            // below can name the right scheme and resolution.
            vortana::test::TestServices services;
            vortana::AppContext app;
            services.wire(app);
            app.home = home.path();
            app.state.skin.LocalIniPath = home.localIni();
            app.state.skin.UseSkins = true;
            app.state.skin.SkinScheme = scheme.name;
            app.state.skin.PreviousSkinScheme = scheme.name;
            app.state.skin.FormResolution = resolution.name;
            vortana::SkinsAndColors::LoadColors(app);

            for (const bool solid : {false, true}) {
                auto *screen = vortana::screens::ShowColorsScreen(app, {});
                if (solid) {
                    screen->toggleSolidColors();
                    // Row 6 is selected only after the toggle, so the second picture shows a
                    // selected row in the solid state.
                    screen->selectRow(6);
                }
                QApplication::processEvents();
                // The three values are filled in by a single arg call, so a percent sign in a name
                // would not be taken for a place marker. The first picture gets an empty third
                // part, the second ends in -solid.png.
                const QString file =
                    QDir(out).filePath(QStringLiteral("colors-%1-%2%3.png")
                                           .arg(scheme.name, resolution.name,
                                                solid ? QStringLiteral("-solid") : QString()));
                if (!screen->grab().save(file))
                    ++failures;
                QTextStream(stdout) << file << "\n";
                // The screen is deleted by hand on the next line, so closing must not delete it as
                // well.
                screen->setAttribute(Qt::WA_DeleteOnClose, false);
                delete screen;
            }
            // Looks at the messages after both pictures, which also catches those raised while the
            // colours were loaded.
            for (const auto &shown : std::as_const(services.prompter.shown)) {
                QTextStream(stderr) << scheme.name << " " << resolution.name
                                    << ": message shown: " << shown.text << "\n";
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
