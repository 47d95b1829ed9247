#pragma once
// Which way the update program's connections go, as the environment's proxy settings
// say, in the forms curl reads them: no_proxy (or NO_PROXY) names the hosts reached
// directly, this machine always is, and an FTP server is otherwise reached through the
// proxy that ftp_proxy, FTP_PROXY, all_proxy or ALL_PROXY names, the first one set.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

namespace proxy_route {

// The hosts reached without a proxy, as a list in the form of no_proxy: those the
// environment names, and this machine.
QByteArray hostsWithoutProxy(const QProcessEnvironment& environment);

// Whether a list in the form of no_proxy names the host: "*" names every host; a name
// names that host and the hosts of its domain ("example.org" and ".example.org" both
// name "ftp.example.org"), case aside; an address names itself, and an address with a
// prefix length ("10.0.0.0/8") the addresses of its network.
bool namesHost(const QByteArray& list, const QString& host);

// How an FTP connection reaches its server. An HTTP proxy would get the user name and
// password in its request line and an Authorization header, and would answer for a
// server that may not exist: FTP never goes through one. A SOCKS proxy only passes the
// connection on.
struct FtpRoute {
    enum class Way { Direct, ThroughSocks, Refused };
    Way way = Way::Direct;
    QByteArray proxy;  // ThroughSocks: the proxy's address as the environment gives it
};

FtpRoute ftpRoute(const QString& host, const QProcessEnvironment& environment);

}  // namespace proxy_route
