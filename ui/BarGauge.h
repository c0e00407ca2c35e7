#pragma once

#include "ClickTracker.h"
#include "GaugeState.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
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
    QPixmap barPicture() const { return m_barPicture.source; }
    void setBarPicture(const QPixmap &picture);

    // The fill while the state's level is a warning or critical; without a
    // picture the plain warning or critical colour.
    void setLevelPictures(const QPixmap &warning, const QPixmap &critical);
    QPixmap warningPicture() const { return m_warningPicture.source; }
    QPixmap criticalPicture() const { return m_criticalPicture.source; }
    static const QColor &plainFill(Level level);

    // A critical level flashes: while the phase is off its fill is drawn as
    // at the normal level. Other levels do not change with the phase.
    bool flashPhase() const { return m_flashPhase; }
    void setFlashPhase(bool on);

    // On: a thin mark stands where the state's highest value of the session
    // fills the bar to.
    bool peakHold() const { return m_peakHold; }
    void setPeakHold(bool on);
    static constexpr int kPeakMarkWidth = 2;

    // A press held this long is a long press, not a tap (mouse or touch: a
    // touch arrives as the mouse).
    static constexpr int kLongPressMs = 800;

signals:
    // A left press released over the gauge before it became a long press.
    void tapped();
    // A left press held for kLongPressMs; its release taps nothing.
    void longPressed();

public:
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
    // Looks of the text's bounds a gauge keeps: a reading's text and fill
    // come back again and again while the engine holds steady.
    static constexpr int kTextPicturesKept = 32;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void stateChanged();
    QRect barRect() const;   // inside the outline
    int filledWidth() const; // pixels of the bar the state fills
    int widthFor(qint32 value) const;
    QRect peakMark() const; // empty: none shown
    // The rows the glyphs of the number shown cover, the whole width across: the
    // peak mark shows above and below them, also where the number stands.
    QRect glyphRows();
    QRect measuredGlyphRows() const;
    // The fill's look now: the level it is drawn at (a critical level in its
    // off phase draws as normal).
    Level shownLevel() const;
    QString shownText() const; // the text the gauge draws; empty: none
    void showText(const QString &text);
    QRect shownTextBounds(); // where the text shown is drawn, at the font and size now
    // A fill picture and, kept until the size or picture changes, the same
    // stretched to the bar.
    struct FillPicture
    {
        QPixmap source;
        QPixmap stretched;
        QColor mean; // of the source, for the ink of the text over it
        // Null without a picture.
        const QPixmap &at(QSize size);
    };
    FillPicture &fillPicture(Level level);
    void followBackColor();
    void noteWhatShows();
    // Everything but the text, then the text where `region` meets its bounds.
    void paintGauge(QPainter &p, const QRegion &region);
    // The pixels of the text's bounds as paintGauge() leaves them, for the
    // look now; drawn once per look and kept, so a reading seen before is a
    // copy rather than glyphs blended anew. Null: none kept for this gauge.
    const QImage &textPicture(QImage::Format format);
    void forgetTextPictures()
    {
        m_textPictures.clear();
        m_boundsOfText.clear();
        m_glyphRowsOfText.clear();
    }

    GaugeState m_ownState;
    QPointer<GaugeState> m_state;
    FillPicture m_barPicture;
    FillPicture m_warningPicture;
    FillPicture m_criticalPicture;
    bool m_flashPhase = true;
    bool m_peakHold = false;
    bool m_segments = false;
    bool m_textVisible = true;
    bool m_repaintAtOnce = false;
    ClickTracker m_clicks;
    QTimer m_longPress;
    // What the pixels show, or will once the paints asked for are made.
    int m_shownFilled = 0;
    Level m_shownLevel = Level::Normal;
    QRect m_shownPeak;
    QString m_shownText;
    QRect m_textBounds;
    bool m_textBoundsKnown = false;
    // What decides the pixels of the text's bounds: its text, the fill's
    // width and look (the peak mark keeps out of the bounds).
    struct TextPicture
    {
        QString text;
        int filled = 0;
        Level level = Level::Normal;
        int peak = -1; // the peak mark's column within the place, where it crosses it
        QImage pixels;
    };
    QList<TextPicture> m_textPictures;       // the most recently used first
    QHash<QString, QRect> m_boundsOfText;    // at the font, direction and size now
    QHash<QString, QRect> m_glyphRowsOfText; // likewise
};

} // namespace vortana::ui
