#pragma once

#include "GaugeState.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace vortana::ui {

// A bar gauge: the bar filled by (Value - Min) / (Max - Min), held to empty
// and full, with its text centred over it. It paints a GaugeState, its own
// or one handed to it. A change of that state asks for one coalesced paint
// of the pixels it moves, so a decoder that sets the text and then the value
// costs a single paint when events next run; a gauge moved while work blocks
// the event loop is set to repaint at once instead, so it is seen moving. A
// change that moves no pixel asks for nothing. The gauge covers its
// whole rectangle, so nothing beneath it is painted while its back colour is
// opaque.
class BarGauge : public QWidget
{
    Q_OBJECT
public:
    explicit BarGauge(QWidget *parent = nullptr);

    // The state painted; nullptr goes back to the gauge's own. Not owned.
    void setState(GaugeState *state);
    GaugeState *state() const { return m_state; }

    QString Text() const { return m_state->Text(); }
    qint32 Value() const { return m_state->Value(); }
    qint32 Min() const { return m_state->Min(); }
    qint32 Max() const { return m_state->Max(); }
    void setText(const QString &text) { m_state->setText(text); }
    void setValue(qint32 value) { m_state->setValue(value); }
    void setMin(qint32 min) { m_state->setMin(min); }
    void setMax(qint32 max) { m_state->setMax(max); }

    // Draws the fill as separate blocks instead of one bar.
    bool Segments() const { return m_segments; }
    void setSegments(bool on);

    // Stretched along the whole bar and shown up to the fill. Without one the
    // fill is plain navy, and the part of the text over it is drawn in the
    // back colour.
    QPixmap barPicture() const { return m_barPicture; }
    void setBarPicture(const QPixmap &picture);

    bool textVisible() const { return m_textVisible; }
    void setTextVisible(bool on);

    // On: a shown gauge repaints within each state change, for a gauge that
    // moves while the event loop is blocked. Off (the default): coalesced.
    bool repaintsAtOnce() const { return m_repaintAtOnce; }
    void setRepaintsAtOnce(bool on) { m_repaintAtOnce = on; }

    // Fraction of the bar that is filled, 0 to 1. Min == Max draws full from Max up.
    static double fillFraction(qint32 value, qint32 min, qint32 max);
    // Width of one block and the gap after it when drawn in segments; never 0.
    static int segmentWidth(int barHeight);
    static constexpr int kSegmentGap = 2;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void stateChanged();
    QRect barRect() const;     // inside the outline
    int filledWidth() const;   // pixels of the bar the state fills
    QString shownText() const; // the text the gauge draws; empty: none
    void showText(const QString &text);
    QRect shownTextBounds(); // where the text shown is drawn, at the font and size now
    // The bar picture stretched to `size`, kept until the size or picture
    // changes; null without a picture.
    const QPixmap &stretchedBar(QSize size);
    void followBackColor();

    GaugeState m_ownState;
    QPointer<GaugeState> m_state;
    QPixmap m_barPicture;
    QPixmap m_stretched;
    bool m_segments = false;
    bool m_textVisible = true;
    bool m_repaintAtOnce = false;
    // What the pixels show, or will once the paints asked for are made.
    int m_shownFilled = 0;
    QString m_shownText;
    QRect m_textBounds;
    bool m_textBoundsKnown = false;
};

} // namespace vortana::ui
