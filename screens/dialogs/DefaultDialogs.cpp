#include "DefaultDialogs.h"

#include "frmAbout.h"
#include "frmMessageBox.h"

namespace vortana::dialogs {

screens::ScreenServices WithDefaultDialogs(screens::ScreenServices services)
{
    if (!services.showMessage)
        services.showMessage = [](AppContext &app, const QString &text, QWidget *parent) {
            frmMessageBox::ShowMessage(app, text, parent);
        };
    if (!services.showAbout)
        services.showAbout = [](AppContext &app, QWidget *parent) {
            frmAbout::ShowAbout(app, parent);
        };
    return services;
}

} // namespace vortana::dialogs
