/*
 * Builds the pieces skinned screens have in common, a caption label and a title with its window
 * boxes, and fills in the message and about dialogs a caller has not supplied. The title is made
 * through addLabel, so it gets its font, colour and placing there and differs from a plain caption
 * by its tag.
 */
#include "ScreenParts.h"
#include "ScreenServices.h"

#include "ControlTags.h"
#include "Screen.h"
#include "SkinLabel.h"
#include "frmAbout.h"
#include "frmMessageBox.h"

namespace vortana::screens {

ui::SkinLabel *addChromeAndTitle(ui::Screen &screen, const QString &title, double titleLeft,
                                 double titleTop, double minimizeLeft, double minimizeTop,
                                 double closeLeft, double closeTop, double titlePoints)
{
    auto *caption = addLabel(screen, QStringLiteral("lblCaption"), -1, title, titleLeft, titleTop,
                             titlePoints, QStringLiteral("TitleColor"));
    skin::AddChrome(screen, minimizeLeft, minimizeTop, closeLeft, closeTop);
    return caption;
}

ui::SkinLabel *addLabel(ui::Screen &screen, const QString &name, int index, const QString &text,
                        double left, double top, double fontPoints, const QString &tag)
{
    auto *label = screen.addControl(new ui::SkinLabel(text), name, index, tag);
    label->setFont(QFont(kDesignFont));
    ui::setFontPoints(label, fontPoints);
    ui::setForeColor(label, Qt::black);
    ui::Screen::placeTwips(label, left, top);
    return label;
}

ScreenServices WithDefaultDialogs(ScreenServices services)
{
    // An empty function is the sign to use the default, so a caller may replace one dialog and
    // keep the other.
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

} // namespace vortana::screens
