#pragma once

#include <QString>
#include <QStringList>

namespace vortana::web {

// [Web] of Local.Ini. Without the section (or with Enabled not on) nothing
// listens. Port 0 lets the system pick one (tests); Listen empty is every
// interface; Code, when set, is asked of every request and never shown.
struct WebSettings
{
    static constexpr quint16 kDefaultPort = 8080;
    static constexpr int kDefaultMaxClients = 8;

    bool enabled = false;
    quint16 port = kDefaultPort;
    QString listen;
    QString code;
    int maxClients = kDefaultMaxClients;
};

inline constexpr const char *kWebSection = "Web";

// A port or a client count that is no number in range keeps its default; a
// Listen that is no address keeps the page off, with the reason in problem.
WebSettings ReadWebSettings(const QString &localIniPath, QString *problem = nullptr);

// Where a phone reaches the page: "http://192.168.4.1:8080/" for each address
// the settings listen on (every interface's IPv4 address for an empty Listen).
QStringList PageAddresses(const WebSettings &settings, quint16 port);

// What the doctor says of the page: on and where (its addresses, whether it asks
// for a code, never the code), or off and why.
struct PageState
{
    bool on = false;
    QStringList addresses;
    QString text; // "Phone page: on at http://192.168.4.1:8080/ (asks for its code)"
};
PageState PageStateOf(const QString &localIniPath);

} // namespace vortana::web
