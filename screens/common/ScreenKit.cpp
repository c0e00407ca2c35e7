/*
 * Shared building steps for screens. The add helpers create named and tagged controls, and
 * PlaceDesign then finds them again by name and index, so a control has to be added before its
 * table row can reach it. Button captions are centred afresh from the picture's current geometry,
 * so those helpers belong after the layout. The rest turns scheme colours and file paths into what
 * a screen shows.
 */
#include "ScreenKit.h"

#include "AppState.h"
#include "BarGauge.h"
#include "ControlTags.h"
#include "DesignUnits.h"
#include "Screen.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"

#include <QFileInfo>

namespace vortana::screens {

void PlaceDesign(ui::Screen &screen, std::span<const DesignPlace> places)
{
    for (const DesignPlace &place : places) {
        QWidget *control = screen.control(QLatin1String(place.control), place.index);
        if (!control)
            continue;
        // Only a label that sizes itself and does not keep its centre stops here; its table width
        // and height are ignored. One that keeps its centre must have setKeepCentre called before
        // this pass, or it is placed by its left edge.
        auto *label = qobject_cast<ui::SkinLabel *>(control);
        if (label && label->autoSize() && !label->keepCentre()) {
            ui::Screen::placeTwips(label, place.left, place.top);
            continue;
        }
        ui::Screen::placeTwips(control, place.left, place.top, place.width, place.height);
        // Fitted again inside its design box, so it stands on the box's centre.
        if (label && label->autoSize())
            label->fitToText();
    }
}

void SetDialogSize(ui::Screen &screen)
{
    screen.setFormWidthTwips(kDialogWidth);
    screen.setFormHeightTwips(kDialogHeight);
}

ui::SkinLabel *addChromeAndTitle(ui::Screen &screen, const QString &title, double titlePoints)
{
    auto *caption = addLabel(screen, QStringLiteral("lblCaption"), -1, title, titlePoints,
                             QStringLiteral("TitleColor"));
    skin::AddChrome(screen);
    return caption;
}

ui::SkinLabel *addLabel(ui::Screen &screen, const QString &name, int index, const QString &text,
                        double fontPoints, const QString &tag)
{
    auto *label = screen.addControl(new ui::SkinLabel(text), name, index, tag);
    label->setFont(QFont(layoutkeys::kDesignFont));
    ui::setFontPoints(label, fontPoints);
    ui::setForeColor(label, Qt::black);
    return label;
}

ui::SkinLabel *addCentredLabel(ui::Screen &screen, const QString &name, int index,
                               const QString &text, const QString &family, double points, bool bold)
{
    auto *label = screen.addControl(new ui::SkinLabel, name, index, QStringLiteral("Label"));
    QFont f(family);
    f.setBold(bold);
    label->setFont(f);
    ui::setFontPoints(label, points);
    // Font and centring are in place before the text goes in, so the text is the last thing to
    // affect the label's size.
    label->setKeepCentre(true);
    label->setText(text);
    return label;
}

ui::BarGauge *addBarGauge(ui::Screen &screen, const QString &name, int min, int max, int start,
                          const QString &text)
{
    auto *gauge = screen.addControl(new ui::BarGauge, name, -1, QStringLiteral("ProgressBar"));
    // The bounds go in before the start value, so that the value is set against this gauge's own
    // range.
    gauge->setMin(min);
    gauge->setMax(max);
    gauge->setValue(start);
    gauge->setText(text);
    gauge->setTextVisible(true);
    gauge->setFont(QFont(layoutkeys::kDesignFont));
    ui::setFontPoints(gauge, 15.75);
    ui::setBackColor(gauge, Qt::white);
    ui::setForeColor(gauge, Qt::black);
    return gauge;
}

QString NotSavedMessage(const QString &filePath)
{
    // One line: the message dialog has room for no more.
    const QString name = QFileInfo(filePath).fileName();
    // The name is empty for an empty path and for one ending in a slash; the message then stands
    // without the colon.
    return name.isEmpty() ? QStringLiteral("NOT SAVED") : QStringLiteral("NOT SAVED: ") + name;
}

void CentreButtonCaption(ui::Screen &screen, int index)
{
    QWidget *image = screen.control(QStringLiteral("imgButtons"), index);
    auto *caption = screen.controlAs<ui::SkinLabel>(QStringLiteral("lblButtons"), index);
    if (!image || !caption)
        return;
    // The caption takes its text's size first, because the move below works from its width and
    // height.
    caption->adjustSize();
    const QPoint centre = image->geometry().center();
    // QRect::center() rounds down, hence the added 1. A picture at x 100 and 94 wide gives 146,
    // plus 1 is 147; a caption 40 wide then starts at 127, with 27 pixels free on both sides.
    caption->move(centre.x() + 1 - caption->width() / 2, centre.y() + 1 - caption->height() / 2);
    caption->raise();
}

void ShareButtonCaptionFont(ui::Screen &screen, int count)
{
    const QWidget *first = screen.control(QStringLiteral("lblButtons"), 0);
    for (int i = 0; i < count; ++i) {
        if (QWidget *caption = screen.control(QStringLiteral("lblButtons"), i); caption && first)
            caption->setFont(first->font());
        // Centred after the font change, which alters the caption's size. This runs even when
        // caption 0 is missing and no font is passed on.
        CentreButtonCaption(screen, i);
    }
}

ListColors ListColorsOf(const ColorValues &colors)
{
    // Filled by position, so the order must stay that of ListColors: back, text, accent.
    return {ui::colorFromPacked(colors.ListBoxBackColor),
            ui::colorFromPacked(colors.LabelForeColor), ui::colorFromPacked(colors.TitleColor)};
}

} // namespace vortana::screens
