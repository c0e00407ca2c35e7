#pragma once

#include "AppContext.h"
#include "LayoutPass.h"
#include "Screen.h"
#include "TempHome.h"
#include "TestServices.h"

#include <QColor>
#include <QPixmap>

#include <span>

namespace vortana::test {

// A runtime home in a temporary folder, with skins on and a prompter that
// records every message box.
struct SkinHome : TempHome, TestServices
{
    SkinHome();

    // A complete scheme folder: the thirteen pictures (slot s painted in
    // slotColor(s, tint)), the backgrounds <resolution>.jpg and 306x184.jpg,
    // and <scheme>.Ini with the given text. Files named in skip are left out.
    void writeScheme(const QString &scheme, const QString &resolution, const QByteArray &ini = {},
                     const QStringList &skip = {}, int tint = 0);
    void use(const QString &scheme, const QString &previous, const QString &resolution = "500x300");

    static QColor slotColor(int slot, int tint = 0);
    static QColor gaugeColor(int tint = 0) { return slotColor(12, tint); }
    static QColor backgroundColor(int tint = 0) { return slotColor(13, tint); }

    AppContext app;
};

// The colour at the centre of a picture.
QColor CentreColor(const QPixmap &picture);
bool SameColor(const QColor &a, const QColor &b);

// A screen whose controls are made from the names a layout list uses: img* and
// Image* are image boxes, lbl* labels, Shape* frames, the others bar gauges.
class TableScreen : public ui::Screen
{
    Q_OBJECT
public:
    TableScreen(AppContext &app, std::span<const layoutkeys::LayoutRow> rows,
                Unit unit = Unit::Twips);
};

} // namespace vortana::test
