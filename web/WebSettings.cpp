/*
 * Turns the [Web] section of an ini file into WebSettings, and those into page addresses and a
 * one-line status. Bad numbers fall back to defaults, while a bad Listen switches the page off.
 * PageStateOf reads the file afresh and opens no socket, so it reports what is configured, not
 * whether a server is running.
 */
#include "WebSettings.h"

#include "Flags.h"
#include "IniFile.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace vortana::web {

namespace {

QString webValue(const char *key, const QString &file)
{
    return ReadIniValue(QLatin1String(kWebSection), QLatin1String(key), file).trimmed();
}

// Both bounds are included, and text that is not wholly a number gives nullopt: for a port,
// "70000" or "80a" ends as 8080, while "0" is kept.
std::optional<int> numberIn(const QString &text, int low, int high)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < low || number > high)
        return std::nullopt;
    return number;
}

QString urlOf(const QHostAddress &address, quint16 port)
{
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? u'[' + address.toString() + u']'
                             : address.toString();
    return QStringLiteral("http://%1:%2/").arg(host).arg(port);
}

} // namespace

WebSettings ReadWebSettings(const QString &localIniPath, QString *problem)
{
    WebSettings settings;
    settings.enabled = ParseFlag(webValue("Enabled", localIniPath)).value_or(false);
    if (const QString port = webValue("Port", localIniPath); !port.isEmpty())
        settings.port = quint16(numberIn(port, 0, 65535).value_or(WebSettings::kDefaultPort));
    if (const QString clients = webValue("MaxClients", localIniPath); !clients.isEmpty())
        settings.maxClients = numberIn(clients, 1, 64).value_or(WebSettings::kDefaultMaxClients);
    settings.listen = webValue("Listen", localIniPath);
    // Read without webValue, so no trimming is done here, unlike for the other values.
    settings.code = ReadIniValue(QLatin1String(kWebSection), QStringLiteral("Code"), localIniPath);
    if (!settings.listen.isEmpty() && QHostAddress(settings.listen).isNull()) {
        // A page that is off anyway reports no problem, so PageStateOf then shows the plain "off"
        // text with its hint.
        if (problem && settings.enabled)
            *problem = QStringLiteral("[Web] Listen=%1 is no address").arg(settings.listen);
        settings.enabled = false;
    }
    return settings;
}

QStringList PageAddresses(const WebSettings &settings, quint16 port)
{
    QStringList urls;
    if (!settings.listen.isEmpty()) {
        urls << urlOf(QHostAddress(settings.listen), port);
        return urls;
    }
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            urls << urlOf(address, port);
    }
    // With no outside IPv4 address the list still gets one entry, the loopback URL, which only
    // this machine can reach.
    if (urls.isEmpty())
        urls << urlOf(QHostAddress(QHostAddress::LocalHost), port);
    return urls;
}

PageState PageStateOf(const QString &localIniPath)
{
    QString problem;
    const WebSettings settings = ReadWebSettings(localIniPath, &problem);
    PageState state;
    // Tested before enabled, because a bad Listen also clears that flag and its reason would be
    // lost.
    if (!problem.isEmpty()) {
        state.text = QStringLiteral("Phone page: off: %1").arg(problem);
        return state;
    }
    if (!settings.enabled) {
        state.text =
            QStringLiteral("Phone page: off ([Web] Enabled=True in Local.Ini turns it on)");
        return state;
    }
    state.on = true;
    state.addresses = PageAddresses(settings, settings.port);
    state.text = QStringLiteral("Phone page: on at %1%2")
                     .arg(state.addresses.join(QStringLiteral(", ")),
                          settings.code.isEmpty() ? QStringLiteral(" (open to every client)")
                                                  : QStringLiteral(" (asks for its code)"));
    return state;
}

} // namespace vortana::web
