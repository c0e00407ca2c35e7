/*
 * A transparent, centred label that can shrink or grow to its text and reports mouse presses,
 * releases and clicks as signals. With auto-size on, changes of text or font lead to fitToText().
 */
#include "SkinLabel.h"

#include <QEvent>
#include <QMouseEvent>

namespace vortana::ui {

SkinLabel::SkinLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setIndent(0);
    // Captions and titles are made from file names too (a replay's): shown as written.
    setTextFormat(Qt::PlainText);
    setText(text);
}

// QLabel::setText is not virtual, so a call through a QLabel pointer skips the refit.
void SkinLabel::setText(const QString &text)
{
    QLabel::setText(text);
    if (m_autoSize)
        fitToText();
}

void SkinLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    if (m_autoSize)
        fitToText();
}

void SkinLabel::fitToText()
{
    const QSize want = wordWrap()
                           ? sizeHint()
                           : QSize(fontMetrics().horizontalAdvance(text()), fontMetrics().height());
    // Empty text measures 0 wide; the label stays at least one pixel.
    const QSize size(qMax(1, want.width()), qMax(1, want.height()));
    if (size == this->size())
        return;
    // Taken before resize() changes the width. A label at x = 10, 100 wide, has its centre at 60;
    // shrunk to 40, it moves to x = 40.
    const int centre = x() + width() / 2;
    resize(size);
    if (m_keepCentre)
        move(centre - size.width() / 2, y());
}

void SkinLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_autoSize)
        fitToText();
}

void SkinLabel::mousePressEvent(QMouseEvent *event)
{
    m_clicks.press(event);
    emit pressed(event->button(), event->buttons());
}

void SkinLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_clicks.release(event, rect());
    emit released(event->button(), event->buttons());
    if (click)
        emit clicked();
}

} // namespace vortana::ui
