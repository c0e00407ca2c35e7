#pragma once

#include "AppContext.h"
#include "SkinSlots.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <array>

class QPainter;
class QScreen;

namespace vortana::ui {

class BarGauge;
class ImageBox;

// The base of every window: frameless, kept out of the task bar, centred when
// first shown. It keeps its controls in design order with their names, array
// indexes and tags, so the layout, skin and colour walks find and visit them
// as designed, and it carries the hidden image set the skin fills.
class Screen : public QWidget
{
    Q_OBJECT
public:
    // The unit of control positions: the four main screens use twips, the
    // small dialogs pixels. Screen sizes are always given in twips.
    enum class Unit
    {
        Twips,
        Pixels
    };

    Screen(AppContext &app, Unit unit, QWidget *parent = nullptr);
    ~Screen() override;

    AppContext &app() const { return m_app; }

    // Names the layout section and the background picture of this screen.
    QString Tag2() const { return m_tag2; }
    void setTag2(const QString &tag2) { m_tag2 = tag2; }

    // Adds a control in design order; index is its place in a control array
    // (imgButtons(2)) or -1 for a single control. The screen becomes its parent.
    template <class W>
    W *addControl(W *control, const QString &name, int index = -1, const QString &tag = QString())
    {
        registerControl(control, name, index, tag);
        return control;
    }
    QWidget *control(const QString &name, int index = -1) const;
    template <class W> W *controlAs(const QString &name, int index = -1) const
    {
        return qobject_cast<W *>(control(name, index));
    }
    const QList<QWidget *> &controls() const { return m_controls; }

    // Places a control by its design geometry, given in twips on every screen.
    // A negative width or height keeps the control's own.
    static void placeTwips(QWidget *control, double left, double top, double width = -1,
                           double height = -1);

    // Pixels of a length in this screen's unit.
    double unitsToPixels(double units) const;
    void setControlLeft(QWidget *control, double units);
    void setControlTop(QWidget *control, double units);
    void setFormWidthTwips(double twips);
    void setFormHeightTwips(double twips);

    // The hidden image set and the gauge holding the bar fill. By number, a
    // slot outside 0 to 11 is nullptr.
    ImageBox *imgSkins(SkinSlot slot) const { return imgSkins(int(slot)); }
    ImageBox *imgSkins(int slot) const;
    BarGauge *imgProgressBar() const { return m_imgProgressBar; }

    // Drawn at its own size from the top-left corner, as a window picture is.
    QPixmap backgroundPicture() const { return m_background; }
    void setBackgroundPicture(const QPixmap &picture);

    // The layout pass and the settings written on closing.
    virtual void LoadINISettings() {}
    virtual void SaveINISettings() {}
    // The layout pass again on a screen already loaded, for another scheme or
    // resolution: its own pass by default. A screen whose pass also restores
    // choices from its settings keeps the ones it shows instead.
    virtual void LayOutAgain() { LoadINISettings(); }

    // Centres the screen on its display again when it no longer lies wholly
    // on it (laid out anew at a larger size); one that still fits stays put.
    void keepOnDisplay();

    // Minimises by the minimise box. While minimised the screen shows in the
    // task bar, so it can always be brought back; where the platform has no
    // window manager to bring it back, the screen stays as it is.
    void minimizeScreen();
    static bool platformHasWindowManager();

    // Shows the screen application-modal and returns when it has closed.
    void showModal();

    // Every screen open now, in the order they were made: shown since it was
    // made or last closed, whether visible, minimised or hidden (the data menu
    // behind the engine data screen). A screen is already out of it when its
    // closed() is emitted.
    static QList<Screen *> openScreens();

signals:
    void closed();

protected:
    // A screen that must refuse a close request returns false.
    virtual bool QueryUnload() { return true; }

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // What the screen paints over its background, in one rectangle of a
    // repaint (the painter clipped to it); its controls are drawn above.
    virtual void paintOver(QPainter &painter, const QRect &piece)
    {
        Q_UNUSED(painter);
        Q_UNUSED(piece);
    }

private:
    void setWindowType(Qt::WindowType type);
    void registerControl(QWidget *control, const QString &name, int index, const QString &tag);

    AppContext &m_app;
    Unit m_unit;
    QString m_tag2;
    QList<QWidget *> m_controls;
    QHash<QString, QWidget *> m_byName;
    QWidget *m_picture1 = nullptr;
    std::array<ImageBox *, kSkinSlotCount> m_imgSkins{};
    BarGauge *m_imgProgressBar = nullptr;
    QPixmap m_background;
    QScreen *display() const;
    QRect displayArea() const; // where a screen is placed on its display
    void centreOnDisplay();

    bool m_centred = false;
    bool m_minimisedByBox = false;
    bool m_open = false; // shown, and not closed since
};

} // namespace vortana::ui
