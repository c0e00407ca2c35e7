#include "Screen.h"

#include "Backdrop.h"
#include "BarGauge.h"
#include "BuiltInPictures.h"
#include "ControlTags.h"
#include "ImageBox.h"
#include "Units.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace vortana::ui {

namespace {
QString keyOf(const QString &name, int index)
{
    return index < 0 ? name : name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

constexpr Qt::WindowFlags kScreenFlags = Qt::Window | Qt::FramelessWindowHint | Qt::Tool;

// Every live screen in the order they were made; the toolkit's own list of
// windows has no order.
QList<Screen *> &liveScreens()
{
    static QList<Screen *> screens;
    return screens;
}
} // namespace

Screen::Screen(AppContext &app, Unit unit, QWidget *parent)
    : QWidget(parent, kScreenFlags), m_app(app), m_unit(unit)
{
    setWindowTitle(QStringLiteral("VORTANA"));
    resize(TwipsToPixels(7500), TwipsToPixels(4500));

    // The hidden holder of the image set; not a control, so no walk visits it.
    m_picture1 = new QWidget(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->hide();
    for (int slot = 0; slot < kSkinSlotCount; ++slot) {
        m_imgSkins[slot] = new ImageBox(m_picture1);
        m_imgSkins[slot]->setPicture(BuiltInSlotPicture(SkinSlot(slot)));
    }
    m_imgProgressBar = new BarGauge(m_picture1);
    m_imgProgressBar->setBarPicture(BuiltInGaugeFill());
    liveScreens().append(this);
}

Screen::~Screen()
{
    liveScreens().removeOne(this);
}

QList<Screen *> Screen::openScreens()
{
    QList<Screen *> open;
    for (Screen *screen : std::as_const(liveScreens()))
        if (screen->m_open)
            open.append(screen);
    return open;
}

void Screen::registerControl(QWidget *control, const QString &name, int index, const QString &tag)
{
    control->setParent(this);
    control->setObjectName(keyOf(name, index));
    SetTag(control, tag);
    m_controls.append(control);
    m_byName.insert(keyOf(name, index), control);
    control->show();
}

QWidget *Screen::control(const QString &name, int index) const
{
    return m_byName.value(keyOf(name, index), nullptr);
}

void Screen::placeTwips(QWidget *control, double left, double top, double width, double height)
{
    control->move(TwipsToPixels(left), TwipsToPixels(top));
    if (width >= 0 && height >= 0)
        control->resize(TwipsToPixels(width), TwipsToPixels(height));
}

double Screen::unitsToPixels(double units) const
{
    return m_unit == Unit::Twips ? units / layoutkeys::kTwipsPerPixel : units;
}

void Screen::setControlLeft(QWidget *control, double units)
{
    control->move(int(std::lround(unitsToPixels(units))), control->y());
}

void Screen::setControlTop(QWidget *control, double units)
{
    control->move(control->x(), int(std::lround(unitsToPixels(units))));
}

void Screen::setFormWidthTwips(double twips)
{
    resize(TwipsToPixels(twips), height());
}

void Screen::setFormHeightTwips(double twips)
{
    resize(width(), TwipsToPixels(twips));
}

ImageBox *Screen::imgSkins(int slot) const
{
    return slot >= 0 && slot < kSkinSlotCount ? m_imgSkins[slot] : nullptr;
}

void Screen::setBackgroundPicture(const QPixmap &picture)
{
    m_background = picture;
    update();
}

bool Screen::platformHasWindowManager()
{
    const QString platform = QGuiApplication::platformName();
    return !(platform == QLatin1String("eglfs") || platform == QLatin1String("linuxfb") ||
             platform == QLatin1String("minimal") || platform == QLatin1String("vnc") ||
             platform == QLatin1String("vkkhrdisplay"));
}

void Screen::setWindowType(Qt::WindowType type)
{
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | type);
}

void Screen::minimizeScreen()
{
    if (!platformHasWindowManager())
        return;
    // Out of the task bar a minimised window could never be found again.
    m_minimisedByBox = true;
    setWindowType(Qt::Window);
    showMinimized();
}

void Screen::showModal()
{
    QPointer<Screen> self(this);
    QEventLoop loop;
    connect(this, &Screen::closed, &loop, &QEventLoop::quit);
    setWindowModality(Qt::ApplicationModal);
    show();
    if (self && isVisible())
        loop.exec(QEventLoop::DialogExec);
}

void Screen::closeEvent(QCloseEvent *event)
{
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    SaveINISettings();
    event->accept();
    m_open = false;
    emit closed();
}

void Screen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_open = true;
    if (Backdrop::Enabled()) {
        Backdrop::CoverDisplay(display());
        raise();
    }
    if (m_centred)
        return;
    m_centred = true;
    centreOnDisplay();
}

QScreen *Screen::display() const
{
    return screen() ? screen() : QGuiApplication::primaryScreen();
}

QRect Screen::displayArea() const
{
    QScreen *shownOn = display();
    if (!shownOn)
        return {};
    return Backdrop::Enabled() ? shownOn->geometry() : shownOn->availableGeometry();
}

void Screen::centreOnDisplay()
{
    const QRect area = displayArea();
    if (area.isEmpty())
        return;
    // QRect::center() rounds down on even sizes, which would put a screen
    // as large as the display one pixel up and left of it. A screen larger
    // than the display keeps its top left corner on it.
    move(area.x() + std::max(0, (area.width() - width()) / 2),
         area.y() + std::max(0, (area.height() - height()) / 2));
}

void Screen::keepOnDisplay()
{
    const QRect area = displayArea();
    if (!area.isEmpty() && !area.contains(geometry()))
        centreOnDisplay();
}

void Screen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !m_minimisedByBox ||
        (windowState() & Qt::WindowMinimized))
        return;
    // Back from the task bar: leave it again once the restore has settled.
    m_minimisedByBox = false;
    QTimer::singleShot(0, this, [this] {
        if (windowType() == Qt::Tool)
            return;
        const QRect where = geometry();
        setWindowType(Qt::Tool);
        setGeometry(where);
        show();
    });
}

void Screen::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // A piece of the region at a time: within one rectangle a fill or a copy
    // is a plain one, while over a region of several it goes line by line,
    // and a tall one is handed out to worker threads.
    for (const QRect &piece : event->region()) {
        p.setClipRect(piece);
        p.fillRect(piece, palette().color(QPalette::Window));
        const QRect picture = piece & m_background.rect();
        if (!picture.isEmpty())
            p.drawPixmap(picture.topLeft(), m_background, picture);
        paintOver(p, piece);
    }
}

} // namespace vortana::ui
