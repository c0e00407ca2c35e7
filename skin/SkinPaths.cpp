/*
 * Builds the paths of the current skin from the scheme and resolution names in the app state, each
 * function resting on the one before it, so that an empty folder path carries through to the file
 * paths.
 */
#include "SkinPaths.h"

#include "AppContext.h"
#include "Paths.h"

namespace vortana::skin {

QString SkinDir(const AppContext &app)
{
    const QString &scheme = app.state.skin.SkinScheme;
    const QString &resolution = app.state.skin.FormResolution;
    if (app.home.isEmpty() || !IsSingleFolderName(scheme) || !IsSingleFolderName(resolution))
        return {};
    return ResolvePath(app.home, {QStringLiteral("Skins"), scheme, resolution});
}

QString SkinFile(const AppContext &app, const QString &name)
{
    const QString dir = SkinDir(app);
    // Leaving here keeps a name from being resolved against an empty folder path.
    if (dir.isEmpty() || !IsSingleFolderName(name))
        return {};
    return ResolvePath(dir, {name});
}

QString SkinIniPath(const AppContext &app)
{
    return SkinFile(app, app.state.skin.SkinScheme + QStringLiteral(".Ini"));
}

} // namespace vortana::skin
