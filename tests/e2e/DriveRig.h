#pragma once

// The program's screens as main() puts them together, against the simulated
// unit on a real pseudo-terminal through the QSerialPort channel.
#include "AppContext.h"
#include "CaptureFile.h"
#include "CaptureLink.h"
#include "HomeWriter.h"
#include "PortMap.h"
#include "QtSerialLink.h"
#include "ScreenFlow.h"
#include "SimulatorThread.h"
#include "SkinsAndColors.h"
#include "StartUp.h"
#include "TempHome.h"
#include "TestServices.h"
#include "frmMain.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace vortana::test {

// The program as main() puts it together, with the unit on a pseudo-terminal,
// the per-user store in a temporary folder and the message dialogs recorded.
struct Drive : TestServices
{
    TempHome home;
    ecusim::SimulatorThread unit;
    PortMap ports;
    AppContext app;
    QStringList messages;
    std::unique_ptr<screens::ScreenFlow> flow;
    std::unique_ptr<QSignalSpy> finished;

    capture::CaptureFile *capture = nullptr; // set: every channel records into it, as --record does
    QList<QPointer<link::SerialLink>> links; // every channel the screens made, in order

    explicit Drive(const ecusim::EcuOptions &options)
        : Drive([options] { return ecusim::EcuModel(options); })
    {}
    explicit Drive(ecusim::SimulatorThread::ModelMaker unitModel) : unit(std::move(unitModel))
    {
        wire(app, {.time = Time::System, .store = Store::User, .yield = Yield::RunEvents});
        app.home = home.path();
    }

    bool start()
    {
        QString error;
        if (!home.writeShipped(
                vortana::assets::HomePart::Skins | vortana::assets::HomePart::LocalIni, &error) ||
            !unit.start(&error)) {
            qWarning() << error;
            return false;
        }
        ports.setOverride(unit.slavePath());
        screens::ScreenServices services;
        services.makeLink = [this](QObject *parent) -> link::SerialLink * {
            auto *link = new link::QtSerialLink([this](int port) { return ports.deviceFor(port); });
            if (capture) {
                links << new capture::CaptureLink(link, capture, parent);
                return links.constLast();
            }
            link->setParent(parent);
            links << link;
            return link;
        };
        services.showMessage = [this](AppContext &, const QString &text, QWidget *) {
            messages << text;
        };
        services.showAbout = [](AppContext &, QWidget *) {};
        flow = std::make_unique<screens::ScreenFlow>(app, services);
        finished = std::make_unique<QSignalSpy>(flow.get(), &screens::ScreenFlow::finished);
        StartUp(app, {[](AppContext &ctx) { SkinsAndColors::LoadColors(ctx); },
                      [this](AppContext &) { flow->showMainMenu(); }});
        return flow->mainMenu() && flow->mainMenu()->isVisible();
    }

    QString localIni() const { return home.localIni(); }
};

inline void click(ui::Screen *screen, int button)
{
    QVERIFY(screen);
    QTest::mouseClick(screen->control(QStringLiteral("lblButtons"), button), Qt::LeftButton);
}

} // namespace vortana::test
