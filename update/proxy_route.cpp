/*
 * Decides from the environment whether a host is reached directly, through a SOCKS proxy or, for
 * FTP behind another kind of proxy, not at all. ftpRoute first builds the list of direct hosts
 * with hostsWithoutProxy and matches the host against it with namesHost; the proxy variables are
 * read when nothing matches. Names on both sides of a comparison go through plainHost, so
 * differences in spelling do not count.
 */
#include "update/proxy_route.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <algorithm>

namespace proxy_route {

namespace {

// A host as it stands in an address, compared without brackets, trailing dot or case.
QString plainHost(QString host)
{
    host = host.trimmed().toLower();
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host;
}

bool entryNamesAddress(const QString& entry, const QHostAddress& address)
{
    if (entry.contains(QLatin1Char('/'))) {
        const auto network = QHostAddress::parseSubnet(entry);
        return !network.first.isNull() && address.isInSubnet(network);
    }
    return QHostAddress(plainHost(entry)).isEqual(address, QHostAddress::TolerantConversion);
}

bool entryNamesName(QString entry, const QString& host)
{
    entry = plainHost(entry);
    while (entry.startsWith(QLatin1Char('.')))
        entry.remove(0, 1);
    // The dot put before the entry keeps the match to whole labels: "example.org" matches
    // "ftp.example.org" but not "myexample.org". An entry of dots alone is empty by now and names
    // nothing.
    return !entry.isEmpty() && (host == entry || host.endsWith(QLatin1Char('.') + entry));
}

bool isSocks(const QByteArray& proxy)
{
    static const QRegularExpression socks(QStringLiteral("^socks(4|4a|5|5h)://"),
                                          QRegularExpression::CaseInsensitiveOption);
    return socks.match(QString::fromUtf8(proxy.trimmed())).hasMatch();
}

}  // namespace

QByteArray hostsWithoutProxy(const QProcessEnvironment& environment)
{
    QByteArray hosts = environment.value(QStringLiteral("no_proxy")).toUtf8();
    if (hosts.isEmpty())
        hosts = environment.value(QStringLiteral("NO_PROXY")).toUtf8();
    // A lone "*" must stay alone: namesHost compares the whole list with it, so appending this
    // machine's names would undo it.
    if (hosts.trimmed() == "*")
        return hosts.trimmed();
    if (!hosts.isEmpty())
        hosts += ',';
    return hosts + "localhost,127.0.0.1,::1";
}

bool namesHost(const QByteArray& list, const QString& host)
{
    if (list.trimmed() == "*")
        return true;
    const QString name = plainHost(host);
    QHostAddress address;
    // Decides the kind of comparison for the whole list: an address is not matched against name
    // suffixes, nor a name against networks.
    const bool isAddress = address.setAddress(name);
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QStringList entries = QString::fromUtf8(list).split(separators, Qt::SkipEmptyParts);
    return std::any_of(entries.begin(), entries.end(), [&](const QString& entry) {
        return isAddress ? entryNamesAddress(entry, address) : entryNamesName(entry, name);
    });
}

FtpRoute ftpRoute(const QString& host, const QProcessEnvironment& environment)
{
    if (namesHost(hostsWithoutProxy(environment), host))
        return {};
    // The first variable set decides, also when it is set empty (then: no proxy).
    for (const char* variable : {"ftp_proxy", "FTP_PROXY", "all_proxy", "ALL_PROXY"}) {
        const QString name = QLatin1String(variable);
        if (!environment.contains(name))
            continue;
        const QByteArray proxy = environment.value(name).toUtf8().trimmed();
        if (proxy.isEmpty())
            return {};
        if (isSocks(proxy))
            return {FtpRoute::Way::ThroughSocks, proxy};
        // A proxy without a SOCKS scheme lands here, "host:1080" included.
        return {FtpRoute::Way::Refused, proxy};
    }
    return {};
}

}  // namespace proxy_route
