#pragma once

#include <QString>

namespace vortana {
struct AppContext;
}

namespace vortana::skin {

// The folder of the current scheme at the current resolution, found without
// regard to letter case. Empty when the scheme or resolution name is not a
// single folder name, so such a name is simply not found.
QString SkinDir(const AppContext &app);

// The layout file of the current scheme: <SkinDir>/<SkinScheme>.Ini, found
// without regard to letter case. Empty where SkinDir is.
QString SkinIniPath(const AppContext &app);

// A file inside SkinDir, found without regard to letter case; empty where SkinDir is.
QString SkinFile(const AppContext &app, const QString &name);

} // namespace vortana::skin
