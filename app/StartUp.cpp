#include "StartUp.h"

#include "AppContext.h"
#include "Flags.h"
#include "IniFile.h"
#include "Paths.h"
#include "Prompter.h"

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
        if (PathExists(ini)) {
            s.LocalIniPath = ini;
        } else if (app.prompter) {
            app.prompter->prompt(QStringLiteral("Could Not Load Skins or File Not Found"),
                                 QStringLiteral("ERROR"), MessageStyle::Error);
        }
    });

    protectedStep([&] {
        s.UseSkins = ParseFlag(ReadIniValue(kSkins, QStringLiteral("UseSkins"), s.LocalIniPath))
                         .value_or(false);
    });

    protectedStep([&] {
        if (!s.UseSkins)
            return;
        s.SkinScheme = ReadIniValue(kSkins, QStringLiteral("SkinScheme"), s.LocalIniPath);
        s.PreviousSkinScheme = s.SkinScheme;
        // A name that is not one folder counts as a missing folder: it never
        // reaches outside the skin tree.
        const bool usable =
            !s.SkinScheme.trimmed().isEmpty() && IsSingleFolderName(s.SkinScheme) &&
            PathExists(ResolvePath(app.home, {kSkins, s.SkinScheme}));
        if (!usable) {
            if (app.prompter)
                app.prompter->prompt(SkinFolderMessage(s.SkinScheme),
                                     QStringLiteral("Skin Folder..."), MessageStyle::Information);
            s.SkinScheme.clear();
            s.PreviousSkinScheme.clear();
            s.UseSkins = false;
        }
    });

    protectedStep([&] {
        s.FormResolution = ReadIniValue(kSkins, QStringLiteral("Form Resolution"), s.LocalIniPath);
        if (s.FormResolution.isEmpty())
            s.FormResolution = QStringLiteral("500x300");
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
