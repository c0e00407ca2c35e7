#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace vortana::ui {

// The design-time tag of a control: the text that binds its skin picture and
// colour role. Kept on the widget itself so any walk can read it.
void SetTag(QWidget *control, const QString &tag);
QString TagOf(const QWidget *control);

// How much of a disabled control's text and picture shows over its background.
inline constexpr double kDisabledOpacity = 0.4;

// Text and background colours as the skin and colour code set them; the
// colours read back are the enabled ones, whatever state the control is in.
void SetForeColor(QWidget *control, const QColor &color);
void SetBackColor(QWidget *control, const QColor &color);
QColor ForeColor(const QWidget *control);
QColor BackColor(const QWidget *control);

// A font size in points at 96 dpi, whatever the display's own density. The
// size asked for is kept so it reads back exactly (12.5 stays 12.5).
void SetFontPoints(QWidget *control, double points);
double FontPoints(const QWidget *control);

// Packed red + 256 * green + 65536 * blue to a colour; only the low 24 bits count.
QColor ColorFromPacked(qint64 packed);
// A colour packed the same way.
qint64 PackedColor(const QColor &color);

} // namespace vortana::ui
