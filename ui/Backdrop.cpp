/*
 * Keeps a black frameless window behind the screens of each display it is asked to cover, in one
 * table keyed by QScreen. CoverDisplay adds to the table only while the flag is on. Enable(false)
 * and the application's end both empty it through removeCovers.
 */
#include "Backdrop.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace vortana::ui::Backdrop {

namespace {

bool g_enabled = false;

QHash<QScreen *, QPointer<QWidget>> &covers()
{
    static QHash<QScreen *, QPointer<QWidget>> all;
    return all;
}

void removeCovers()
{
    for (const QPointer<QWidget> &cover : std::as_const(covers()))
        delete cover.data();
    covers().clear();
}

} // namespace

void Enable(bool on)
{
    g_enabled = on;
    if (!on)
        removeCovers();
}

bool Enabled()
{
    return g_enabled;
}

void CoverDisplay(QScreen *display)
{
    if (!g_enabled || !display)
        return;
    // A new display gets an empty slot here, filled below through this reference. A cover that was
    // closed has deleted itself and reads as null, so it is made anew.
    QPointer<QWidget> &cover = covers()[display];
    if (cover)
        return;
    // Gone with the application, before the widgets' toolkit is.
    static const bool cleanUp = [] {
        qAddPostRoutine(removeCovers);
        return true;
    }();
    Q_UNUSED(cleanUp);
    cover =
        new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    cover->setAttribute(Qt::WA_DeleteOnClose);
    cover->setAttribute(Qt::WA_ShowWithoutActivating);
    cover->setAutoFillBackground(true);
    QPalette black = cover->palette();
    black.setColor(QPalette::Window, Qt::black);
    cover->setPalette(black);
    cover->setGeometry(display->geometry());
    cover->show();
    cover->lower();
    // With the cover as context, the connection ends when the cover is deleted.
    QObject::connect(display, &QScreen::geometryChanged, cover,
                     [w = cover.data()](const QRect &area) { w->setGeometry(area); });
}

} // namespace vortana::ui::Backdrop
