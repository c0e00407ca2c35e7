// Renders the message and about dialogs in every shipped scheme and resolution
// into the screenshots folder, for a look by eye. Not a test: it always succeeds
// unless a picture cannot be written.
#include "AppContext.h"
#include "ImageBox.h"
#include "ShotStart.h"
#include "SkinsAndColors.h"
#include "TestServices.h"
#include "frmAbout.h"
#include "frmMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTextStream>

using namespace vortana;
using namespace vortana::screens;

// Takes four pictures for each scheme and resolution: a message box, the same box with its button
// held down, a longer message, and the about dialog. The pairs are found by walking the Skins
// folder, where each scheme is a folder holding one folder per resolution. Services and AppContext
// are new for each pair. The first picture that cannot be written ends the run with 1, so the
// total printed at the end stands for a complete run.
int main(int argc, char **argv)
{
    // Replaces any platform the caller has set, and must come before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The home is fixed when the program is built, and its skins are read in place, not from a
    // temporary copy.
    const QString home = QStringLiteral(VORTANA_HOME_DIR);
    const QString out = ShotFolder(argc, argv);
    QTextStream err(stderr);

    const QDir skins(home + QStringLiteral("/Skins"));
    int written = 0;
    // Without NoDotAndDotDot, "." and ".." would be taken for schemes. If the Skins folder is
    // missing the list is empty, and the run ends with 0 pictures and status 0.
    for (const QString &scheme : skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString &res :
             QDir(skins.filePath(scheme)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            test::TestServices services;
            AppContext app;
            services.wire(app);
            app.home = home;
            app.state.skin.UseSkins = true;
            app.state.skin.SkinScheme = app.state.skin.PreviousSkinScheme = scheme;
            app.state.skin.FormResolution = res;
            SkinsAndColors::LoadColors(app);

            const QString stem = out + u'/' + QStringLiteral("dialog-") + scheme + u'-' + res;
            // Reports the file it could not write and leaves it to the caller to stop; written
            // goes up only after a successful save.
            auto save = [&](QWidget &w, const QString &suffix) {
                const QString file = stem + suffix + QStringLiteral(".png");
                if (!w.grab().save(file)) {
                    err << "cannot write " << file << "\n";
                    return false;
                }
                ++written;
                return true;
            };

            frmMessageBox message(app);
            message.setMessage(QStringLiteral("NOT IMPLEMENTED AT THIS TIME"));
            message.show();
            if (!save(message, QStringLiteral("-message")))
                return 1;
            QWidget *ok = message.control(QStringLiteral("imgButtons"), 0);
            // Press and release are sent apart, so that the picture between them catches the
            // button while it is down.
            QTest::mousePress(ok, Qt::LeftButton);
            if (!save(message, QStringLiteral("-message-pressed")))
                return 1;
            QTest::mouseRelease(ok, Qt::LeftButton);

            // The longest message: a save that did not reach the per-user store.
            frmMessageBox notSaved(app);
            notSaved.setMessage(QStringLiteral("NOT SAVED: VortanaNissanCarPc.conf"));
            notSaved.show();
            if (!save(notSaved, QStringLiteral("-not-saved")))
                return 1;

            frmAbout about(app);
            about.show();
            if (!save(about, QStringLiteral("-about")))
                return 1;
            // Messages raised along the way are only listed on the error stream; they do not
            // change the exit status.
            for (const auto &shown : services.prompter.shown)
                err << scheme << ' ' << res << ": message box \"" << shown.text << "\"\n";
        }
    }
    QTextStream(stdout) << written << " screenshots in " << out << "\n";
    return 0;
}
