#include "AutoConnect.h"

#include "AppContext.h"
#include "ScreenFlow.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QApplication>

#include <cstdio>

namespace vortana::program {

using screens::frmMain;
using screens::frmMenu;

AutoConnect::AutoConnect(AppContext &app, screens::ScreenFlow &flow, int retryMs, Report report,
                         QObject *parent)
    : QObject(parent), m_app(app), m_flow(flow), m_retryMs(retryMs), m_report(std::move(report))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AutoConnect::attempt);
}

void AutoConnect::start()
{
    m_finished = false;
    m_timer.start(0);
}

void AutoConnect::tell(const QString &line)
{
    if (m_report) {
        m_report(line);
        return;
    }
    std::fprintf(stderr, "vortana: %s\n", qPrintable(line));
    std::fflush(stderr);
}

void AutoConnect::attempt()
{
    if (m_finished)
        return;
    frmMain *menu = m_flow.mainMenu();
    if (!menu || !menu->isVisible()) {
        m_finished = true;
        tell(QStringLiteral("auto-connect: the main menu is gone; connecting is left to the "
                            "driver"));
        return;
    }
    // A dialog up, or the one-second failure report of the last attempt still
    // pending: CONNECT now would press past what the screen is doing.
    if (QApplication::activeModalWidget() || m_app.state.link.Connecting) {
        m_timer.start(kBusyRetryMs);
        return;
    }
    ++m_attempts;
    const int attempt = m_attempts;
    const int port = m_app.state.choices.ComPort;
    const int retrySeconds = (m_retryMs + 999) / 1000;
    menu->Connect([this, attempt, port, retrySeconds](const QString &failure) {
        tell(QStringLiteral("auto-connect: %1 on COM %2 (attempt %3); trying again every %4 s")
                 .arg(failure)
                 .arg(port)
                 .arg(attempt)
                 .arg(retrySeconds));
    });
    // A hand-over shows the data menu before CONNECT returns.
    if (frmMenu *data = m_flow.dataMenu(); data && data->isVisible()) {
        m_finished = true;
        // From the event loop, so the data menu is painted before it hides.
        QTimer::singleShot(0, this, &AutoConnect::pressData1);
        return;
    }
    m_timer.start(m_retryMs);
}

void AutoConnect::pressData1()
{
    frmMenu *data = m_flow.dataMenu();
    if (!data || !data->isVisible())
        return;
    tell(QStringLiteral("auto-connect: connected on COM %1 after %2 attempt(s); DATA 1")
             .arg(m_app.state.choices.ComPort)
             .arg(m_attempts));
    data->buttonClicked(0);
}

} // namespace vortana::program
