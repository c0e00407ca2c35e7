#include "ScreenParts.h"
#include "ScreenServices.h"

#include "ControlTags.h"
#include "ImageBox.h"
#include "Screen.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"
#include "frmAbout.h"
#include "frmMessageBox.h"

namespace vortana::screens {

ButtonPair addButtonPair(ui::Screen &screen, int index, const QString &caption, TwipsRect picture,
                         TwipsPoint captionAt, double fontPoints, std::function<void()> onClick)
{
    ButtonPair pair;
    pair.image = screen.addControl(new ui::ImageBox, QStringLiteral("imgButtons"), index,
                                   QStringLiteral("Button"));
    pair.image->setStretch(true);
    pair.image->setPicture(screen.imgSkins(0)->picture());
    ui::Screen::placeTwips(pair.image, picture.left, picture.top, picture.width, picture.height);

    pair.label = screen.addControl(new ui::SkinLabel(caption), QStringLiteral("lblButtons"), index,
                                   QStringLiteral("ButtonLabel"));
    pair.label->setFont(QFont(kDesignFont));
    ui::setFontPoints(pair.label, fontPoints);
    ui::setForeColor(pair.label, Qt::white);
    ui::Screen::placeTwips(pair.label, captionAt.left, captionAt.top);

    skin::WireButtonPair(screen, pair.image, pair.label, std::move(onClick));
    return pair;
}

ui::SkinLabel *addChromeAndTitle(ui::Screen &screen, const QString &title, double titleLeft,
                                 double titleTop, double minimizeLeft, double minimizeTop,
                                 double closeLeft, double closeTop, double titlePoints)
{
    auto *caption = addLabel(screen, QStringLiteral("lblCaption"), -1, title, titleLeft, titleTop,
                             titlePoints, QStringLiteral("TitleColor"));

    auto *minimize = screen.addControl(new ui::ImageBox, QStringLiteral("imgMinimize"), -1,
                                       QStringLiteral("Minimize"));
    minimize->setPicture(screen.imgSkins(6)->picture());
    minimize->setToolTip(QStringLiteral("Minimize"));
    ui::Screen::placeTwips(minimize, minimizeLeft, minimizeTop);

    auto *close = screen.addControl(new ui::ImageBox, QStringLiteral("imgClose"), -1,
                                    QStringLiteral("Close"));
    close->setPicture(screen.imgSkins(4)->picture());
    close->setToolTip(QStringLiteral("Close"));
    ui::Screen::placeTwips(close, closeLeft, closeTop);

    skin::WireChrome(screen, true);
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

void RunLoadSequence(ui::Screen &screen)
{
    try {
        SkinsAndColors::RunLoadSequence(screen.app(), screen);
    } catch (...) {
        // The screen opens with whatever the sequence had applied.
    }
}

ScreenServices WithDefaultDialogs(ScreenServices services)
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

} // namespace vortana::screens
