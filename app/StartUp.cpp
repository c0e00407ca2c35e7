#include "StartUp.h"

#include "AppContext.h"
#include "Flags.h"
#include "IniFile.h"
#include "Paths.h"
#include "Prompter.h"
#include "SafeFile.h"

namespace vortana {

namespace {

template <typename Step> void protectedStep(Step step)
{
    try {
        step();
    } catch (...) {
        // A failed step ends there; start-up goes on with the next one.
    }
}

const QString kSkins = QStringLiteral("Skins");

} // namespace

QString SkinFolderMessage(const QString &scheme)
{
    const QString q = QStringLiteral("\"");
    return QStringLiteral("Unable to use the Skin ") + q + scheme + q +
           QStringLiteral(". The skin folder doesn't exist. You can go to the ") + q +
           QStringLiteral("Colors Screen") + q + QStringLiteral(" and specify another ") + q +
           QStringLiteral("Color Scheme") + q + QStringLiteral(" and ") + q +
           QStringLiteral("Skin Scheme") + q + QStringLiteral(" from there.");
}

void StartUp(AppContext &app, const StartUpHooks &hooks)
{
    AppState &s = app.state;

    protectedStep([&] {
        const QString ini = HomeFile(app.home, QStringLiteral("Local.Ini"));
        // A named pipe or a folder of that name is no settings file: reading it
        // would wait for ever before any window shows.
        if (IsRegularFile(ini)) {
            s.skin.LocalIniPath = ini;
        } else if (app.prompter) {
            app.prompter->prompt(QStringLiteral("Could Not Load Skins or File Not Found"),
                                 QStringLiteral("ERROR"), MessageStyle::Error);
        }
    });

    protectedStep([&] {
        s.skin.UseSkins =
            ParseFlag(ReadIniValue(kSkins, QStringLiteral("UseSkins"), s.skin.LocalIniPath))
                .value_or(false);
    });

    protectedStep([&] {
        if (!s.skin.UseSkins)
            return;
        s.skin.SkinScheme = ReadIniValue(kSkins, QStringLiteral("SkinScheme"), s.skin.LocalIniPath);
        s.skin.PreviousSkinScheme = s.skin.SkinScheme;
        // A name that is not one folder counts as a missing folder: it never
        // reaches outside the skin tree.
        const bool usable = !s.skin.SkinScheme.trimmed().isEmpty() &&
                            IsSingleFolderName(s.skin.SkinScheme) &&
                            PathExists(ResolvePath(app.home, {kSkins, s.skin.SkinScheme}));
        if (!usable) {
            if (app.prompter)
                app.prompter->prompt(SkinFolderMessage(s.skin.SkinScheme),
                                     QStringLiteral("Skin Folder..."), MessageStyle::Information);
            s.skin.SkinScheme.clear();
            s.skin.PreviousSkinScheme.clear();
            s.skin.UseSkins = false;
        }
    });

    protectedStep([&] {
        s.skin.FormResolution =
            ReadIniValue(kSkins, QStringLiteral("Form Resolution"), s.skin.LocalIniPath);
        if (s.skin.FormResolution.isEmpty())
            s.skin.FormResolution = QStringLiteral("500x300");
    });

    protectedStep([&] {
        if (hooks.loadColors)
            hooks.loadColors(app);
    });

    protectedStep([&] {
        if (hooks.showMainMenu)
            hooks.showMainMenu(app);
    });
}

} // namespace vortana
