/*
 * Asks a yes/no question over another screen and returns the answer. Ask builds the question on
 * the stack, blocks in showModal and then reads the flag that the button handler or the key
 * handler left behind. The constructor loads the skin first and lets layOut size everything
 * afterwards from the screen asked over. That screen is only read during construction, and no
 * reference to it is kept.
 */
#include "frmQuestion.h"

#include "AppContext.h"
#include "ControlTags.h"
#include "DesignUnits.h"
#include "GlobalFunctions.h"
#include "ImageBox.h"
#include "LayoutPass.h"
#include "ScreenKit.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vortana::screens {

namespace {

// These values are the control indices of the two button pairs and also their order from left to
// right in layOut.
constexpr int kYes = 0;
constexpr int kNo = 1;

// Of the screen asked over: most of its width and height, so it stands out
// without hiding that it is that screen's question.
constexpr double kWidthShare = 0.84;
constexpr double kHeightShare = 0.72;
// The question reads a size above the buttons' captions.
constexpr double kMessageScale = 1.3;

} // namespace

frmQuestion::frmQuestion(AppContext &app, const QString &text, const ui::Screen &over)
    : ui::Screen(app, Unit::Pixels)
{
    setWindowTitle(QStringLiteral("VORTANA"));
    m_message =
        addControl(new ui::SkinLabel, QStringLiteral("lblMessage"), -1, QStringLiteral("Label"));
    // Automatic sizing is off so that the label keeps the rectangle layOut gives it, and a long
    // text wraps inside it.
    m_message->setAutoSize(false);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setText(text);
    skin::AddButtonPair(*this, kYes, QStringLiteral("YES"), 8.25);
    skin::AddButtonPair(*this, kNo, QStringLiteral("NO"), 8.25);
    setFocusPolicy(Qt::StrongFocus);
    // The answer is stored before close(), because Ask reads it as soon as showModal returns.
    skin::WireButtonArrays(*this, 2, [this](int i) {
        m_yes = i == kYes;
        close();
    });
    SkinsAndColors::RunLoadSequence(app, *this);
    // Must follow the load sequence: layOut stretches the background picture and overrides the
    // fonts and places of the controls.
    layOut(over);
}

void frmQuestion::LoadINISettings()
{
    skin::DialogLayoutPass(*this);
}

void frmQuestion::layOut(const ui::Screen &over)
{
    const QSize size(int(over.width() * kWidthShare), int(over.height() * kHeightShare));
    resize(size);
    // The scheme's dialog picture, stretched to the question.
    if (!backgroundPicture().isNull())
        setBackgroundPicture(
            backgroundPicture().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    // The buttons and their captions as large as the screen's own first button.
    const QWidget *theirButton = over.control(QStringLiteral("imgButtons"), 0);
    const QWidget *theirCaption = over.control(QStringLiteral("lblButtons"), 0);
    // A screen without a first button gives the design size instead, converted from twips to
    // pixels.
    const QSize button = theirButton
                             ? theirButton->size()
                             : QSize(int(screens::kButtonWidth / layoutkeys::kTwipsPerPixel),
                                     int(screens::kButtonHeight / layoutkeys::kTwipsPerPixel));
    QFont captionFont =
        theirCaption ? theirCaption->font() : control(QStringLiteral("lblButtons"), 0)->font();
    // For a screen of 1000 x 500 the question is 840 x 360. With buttons of 100 x 40 the margin is
    // 20, top is 300 and gap is 640 / 3 = 213, so YES starts at 213 and NO at 526, leaving 214 on
    // the right. The message then fills the height from 20 to 280.
    const int margin = std::max(8, button.height() / 2);
    const int top = size.height() - margin - button.height();
    const int gap = std::max(margin, (size.width() - 2 * button.width()) / 3);
    for (const int i : {kYes, kNo}) {
        QWidget *image = control(QStringLiteral("imgButtons"), i);
        QWidget *caption = control(QStringLiteral("lblButtons"), i);
        image->setGeometry(gap + i * (button.width() + gap), top, button.width(), button.height());
        caption->setFont(captionFont);
        screens::CentreButtonCaption(*this, i);
    }
    QFont messageFont = captionFont;
    // A QFont set in points reports a pixel size of -1, so the scaling has to use the unit the
    // font was set in. A caption of 20 pixels gives a message of 26.
    if (captionFont.pixelSize() > 0)
        messageFont.setPixelSize(int(std::lround(captionFont.pixelSize() * kMessageScale)));
    else
        messageFont.setPointSizeF(captionFont.pointSizeF() * kMessageScale);
    m_message->setFont(messageFont);
    m_message->setGeometry(margin, margin, size.width() - 2 * margin, top - 2 * margin);

    const QPoint centre = over.geometry().center();
    // QRect::center() rounds down for even sizes, hence the + 1: a screen 1000 wide at x = 0 has
    // its centre at 499, and a question 840 wide goes to 80, with 80 left on either side.
    move(centre.x() + 1 - size.width() / 2, centre.y() + 1 - size.height() / 2);
}

bool frmQuestion::Ask(AppContext &app, const QString &text, const ui::Screen &over)
{
    // Line breaks become blanks in a copy for the journal only; the dialog still shows them.
    WriteJournalLine(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    frmQuestion question(app, text, over);
    question.showModal();
    return question.answeredYes();
}

void frmQuestion::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        m_yes = false;
        close();
        return;
    default:
        ui::Screen::keyPressEvent(event);
    }
}

void frmQuestion::paintEvent(QPaintEvent *event)
{
    // The base class paints first, otherwise its background would cover the frame.
    ui::Screen::paintEvent(event);
    // A frame in the title colour sets the question off the screen behind it.
    QPainter p(this);
    p.setPen(QPen(ui::ColorFromPacked(app().state.colors.TitleColor), 2));
    // A pen 2 wide is centred on its line, so insetting by 1 keeps the whole stroke inside the
    // widget.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace vortana::screens
