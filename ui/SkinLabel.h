#pragma once

#include "ClickTracker.h"

#include <QLabel>

namespace vortana::ui {

// A transparent caption. With AutoSize on it takes the size of its text
// whenever the text or font changes; with KeepCentre it grows and shrinks
// about its horizontal centre, so a centred message stays centred.
class SkinLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SkinLabel(const QString &text = QString(), QWidget *parent = nullptr);

    void setText(const QString &text);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool keepCentre() const { return m_keepCentre; }
    void setKeepCentre(bool on) { m_keepCentre = on; }

    // Takes the size of the text now (AutoSize does this by itself).
    void fitToText();

signals:
    void pressed(Qt::MouseButton button, Qt::MouseButtons buttons);
    void released(Qt::MouseButton button, Qt::MouseButtons buttons);
    void clicked();

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_autoSize = true;
    bool m_keepCentre = false;
    ClickTracker m_clicks;
};

} // namespace vortana::ui
