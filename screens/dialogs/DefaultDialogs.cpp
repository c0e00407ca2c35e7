/*
 * Completes a set of services with the skinned dialogs, leaving functions the caller has already
 * set untouched, so a replacement can be given for one dialog alone. It works on its own copy, so
 * callers must use the returned set.
 */
#include "DefaultDialogs.h"

#include "frmAbout.h"
#include "frmMessageBox.h"
#include "frmQuestion.h"

namespace vortana::screens {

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
    if (!services.confirm)
        services.confirm = [](AppContext &app, const QString &text, ui::Screen &over) {
            return frmQuestion::Ask(app, text, over);
        };
    return services;
}

} // namespace vortana::screens
