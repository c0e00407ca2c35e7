#include "ControlTags.h"

#include "Units.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

namespace vortana::ui {

namespace {
constexpr char kTagProperty[] = "vortanaTag";
constexpr char kPointsProperty[] = "vortanaFontPoints";

// Text boxes and lists paint their text with Text and their field with Base;
// labels and the other controls use WindowText and Window.
bool usesTextRoles(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QComboBox *>(w);
}
} // namespace

void SetTag(QWidget *control, const QString &tag)
{
    control->setProperty(kTagProperty, tag);
}

QString TagOf(const QWidget *control)
{
    return control->property(kTagProperty).toString();
}

namespace {
// A list's drop-down is a window of its own and does not inherit the list's
// colours; without them a dark scheme opens a glaring white list.
void alsoOnPopup(QWidget *control, void (*setter)(QWidget *, const QColor &), const QColor &color)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        if (QAbstractItemView *popup = combo->view())
            setter(popup, color);
}
} // namespace

void SetForeColor(QWidget *control, const QColor &color)
{
    // A disabled control shows its text faded into what lies behind it, so an
    // unavailable button reads as such in any scheme.
    QColor faded = color;
    faded.setAlphaF(kDisabledOpacity);
    QPalette p = control->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(role, color);
        p.setColor(QPalette::Disabled, role, faded);
    }
    control->setPalette(p);
    control->update();
    alsoOnPopup(control, &SetForeColor, color);
}

void SetBackColor(QWidget *control, const QColor &color)
{
    QPalette p = control->palette();
    p.setColor(QPalette::Window, color);
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    control->setPalette(p);
    control->update();
    alsoOnPopup(control, &SetBackColor, color);
}

QColor ForeColor(const QWidget *control)
{
    return control->palette().color(QPalette::Active,
                                    usesTextRoles(control) ? QPalette::Text : QPalette::WindowText);
}

QColor BackColor(const QWidget *control)
{
    return control->palette().color(QPalette::Active,
                                    usesTextRoles(control) ? QPalette::Base : QPalette::Window);
}

void SetFontPoints(QWidget *control, double points)
{
    QFont f = control->font();
    f.setPixelSize(qMax(1, int(std::lround(points * layoutkeys::kPixelsPerPoint))));
    control->setProperty(kPointsProperty, points);
    control->setFont(f);
}

double FontPoints(const QWidget *control)
{
    const QVariant v = control->property(kPointsProperty);
    if (v.isValid())
        return v.toDouble();
    const QFont f = control->font();
    return f.pixelSize() > 0 ? f.pixelSize() / layoutkeys::kPixelsPerPoint : f.pointSizeF();
}

QColor ColorFromPacked(qint64 packed)
{
    return QColor(int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF));
}

qint64 PackedColor(const QColor &color)
{
    return color.red() + 256LL * color.green() + 65536LL * color.blue();
}

} // namespace vortana::ui
