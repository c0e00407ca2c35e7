#pragma once

#include "AppContext.h"
#include "PortMap.h"
#include "QtSerialLink.h"
#include "ScreenServices.h"
#include "frmMain.h"

#include <cstdio>

// Screen services whose channels reach the device the port map names; a message a screen
// would show is printed instead.
inline vortana::screens::ScreenServices ShotServicesWithPort(vortana::PortMap &ports)
{
    vortana::screens::ScreenServices services;
    services.makeLink = [&ports](QObject *parent) -> vortana::link::SerialLink * {
        return new vortana::link::QtSerialLink([&ports](int port) { return ports.deviceFor(port); },
                                               parent);
    };
    services.showMessage = [](vortana::AppContext &, const QString &text, QWidget *) {
        std::printf("message: %s\n", qPrintable(text));
    };
    services.showAbout = [](vortana::AppContext &, QWidget *) {};
    return services;
}

// One connect from the main menu: the scan fills the register table the engine data
// screens stream from.
inline void ScanOnce(vortana::AppContext &app, const vortana::screens::ScreenServices &services)
{
    vortana::screens::frmMain connect(app, services, {});
    connect.setAttribute(Qt::WA_DeleteOnClose, false);
    connect.Load();
    connect.show();
    connect.Connect();
    connect.hide();
}
