#pragma once

#include "AppContext.h"
#include "FakeSerialLink.h"
#include "IniFile.h"
#include "LayoutRow.h"
#include "PaintCounter.h"
#include "QtSerialLink.h"
#include "Screen.h"
#include "ScreenServices.h"
#include "SettingsStore.h"
#include "SkinsAndColors.h"
#include "TempHome.h"
#include "TestServices.h"

#include <QDir>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <span>

namespace vortana::test {

// A program home in a temporary folder, the per-user store in a temporary
// XDG config folder, fake channels and a recorder for the modal dialogs.
// Construct it after QApplication; one rig per test function.
struct ScreenRig : TestServices
{
    TempHome home;
    AppContext app;
    QList<QPointer<FakeSerialLink>> links; // every channel a screen asked for, in order
    QStringList messages;                  // texts of the message dialogs shown
    int aboutShown = 0;
    bool openResult = true; // what opening a new channel will do
    // Not empty: channels are real serial ports, every port this device, and
    // `links` stays empty.
    QString realDevice;

    ScreenRig()
    {
        wire(app, {.store = Store::User});
        app.home = home.path();
        app.state.skin.FormResolution = QStringLiteral("500x300");
    }

    QString localIni() const { return home.localIni(); }

    // Writes one value of Local.Ini and makes it the program's settings file.
    void setLocal(const QString &section, const QString &key, const QString &value)
    {
        home.writeLocal(section, key, value);
        app.state.skin.LocalIniPath = localIni();
    }
    QString local(const QString &section, const QString &key) const
    {
        return home.local(section, key);
    }

    // The shipped skins in this home, with one scheme in use.
    bool useSkin(const QString &scheme, const QString &resolution)
    {
        if (!home.writeShipped(vortana::assets::HomePart::Skins))
            return false;
        app.state.skin.UseSkins = true;
        app.state.skin.SkinScheme = scheme;
        app.state.skin.PreviousSkinScheme = scheme;
        app.state.skin.FormResolution = resolution;
        SkinsAndColors::LoadColors(app);
        return true;
    }

    // Takes a screen's keys out of one shipped layout file, as in a skin made before
    // the screen had them; the number of lines taken out.
    int dropSkinKeys(const QString &scheme, const QString &resolution,
                     std::span<const layoutkeys::LayoutRow> rows)
    {
        const QString file =
            TempHome::schemeFolder(scheme, resolution) + scheme + QStringLiteral(".Ini");
        QByteArray kept;
        int dropped = 0;
        for (const QByteArray &line : home.read(file).split('\n')) {
            const QByteArray key = line.left(line.indexOf('=')).trimmed();
            const bool theScreens = std::any_of(rows.begin(), rows.end(),
                                                [&key](const auto &row) { return key == row.key; });
            if (theScreens)
                ++dropped;
            else
                kept += line + '\n';
        }
        return home.write(file, kept.chopped(1)) ? dropped : -1;
    }

    screens::ScreenServices services()
    {
        screens::ScreenServices s;
        s.makeLink = [this](QObject *parent) -> link::SerialLink * {
            if (!realDevice.isEmpty()) {
                const QString device = realDevice;
                return new link::QtSerialLink([device](int) { return device; }, parent);
            }
            auto *link = new FakeSerialLink(&clock, parent);
            link->setOpenResult(openResult);
            links.append(link);
            return link;
        };
        s.showMessage = [this](AppContext &, const QString &text, QWidget *) { messages << text; };
        s.showAbout = [this](AppContext &, QWidget *) { ++aboutShown; };
        // The question as the prompter records and answers it.
        s.confirm = [this](AppContext &, const QString &text, ui::Screen &) {
            return prompter.prompt(text, QStringLiteral("VORTANA"),
                                   MessageStyle::YesNo | MessageStyle::Question) == Answer::Yes;
        };
        return s;
    }
};

// A click on the caption of imgButtons(index) / lblButtons(index).
inline void ClickButton(ui::Screen &screen, int index)
{
    QTest::mouseClick(screen.control(QStringLiteral("lblButtons"), index), Qt::LeftButton);
}

// Where each control of a loaded screen stands and how big its text is, and the
// screen's size: what two layouts must agree on to show the same screen.
inline QStringList ControlPlaces(const ui::Screen &screen)
{
    QStringList places{QStringLiteral("screen %1x%2").arg(screen.width()).arg(screen.height())};
    for (const QWidget *control : screen.controls())
        places << QStringLiteral("%1 %2,%3 %4x%5 %6px")
                      .arg(control->objectName())
                      .arg(control->x())
                      .arg(control->y())
                      .arg(control->width())
                      .arg(control->height())
                      .arg(control->font().pixelSize());
    return places;
}

// Bytes as the unit would count them on the wire.
inline int CountByte(const QByteArray &bytes, quint8 value)
{
    return int(std::count(bytes.begin(), bytes.end(), char(value)));
}

} // namespace vortana::test
