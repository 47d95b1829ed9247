/*
 * Turns the system's view of the network into connection flags, a yes or no and an interface name.
 * systemSnapshot gathers the facts, and GetConnectedState derives the answers from that snapshot
 * alone, so a made-up snapshot can be evaluated without a network. IsConnected, ConnType and
 * ConnName each call the probe again, so two calls in a row may describe different moments.
 */
#include "update/connection_detect.h"

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>
#include <QUrl>
#include <algorithm>

namespace {

// A value not listed becomes Unknown, which GetConnectedState treats as not connected.
NetworkSnapshot::Reach reachOf(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Disconnected:
        return NetworkSnapshot::Reach::Disconnected;
    case QNetworkInformation::Reachability::Local:
        return NetworkSnapshot::Reach::Local;
    case QNetworkInformation::Reachability::Site:
        return NetworkSnapshot::Reach::Site;
    case QNetworkInformation::Reachability::Online:
        return NetworkSnapshot::Reach::Online;
    default:
        return NetworkSnapshot::Reach::Unknown;
    }
}

NetworkSnapshot::Medium mediumOf(QNetworkInformation::TransportMedium medium)
{
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return NetworkSnapshot::Medium::Ethernet;
    case QNetworkInformation::TransportMedium::WiFi:
        return NetworkSnapshot::Medium::WiFi;
    case QNetworkInformation::TransportMedium::Cellular:
        return NetworkSnapshot::Medium::Cellular;
    case QNetworkInformation::TransportMedium::Bluetooth:
        return NetworkSnapshot::Medium::Bluetooth;
    default:
        return NetworkSnapshot::Medium::Unknown;
    }
}

// The address only serves as a sample for the proxy query; no request is sent to it. One entry
// other than NoProxy is enough, even if direct access is also listed.
bool webGoesThroughProxy()
{
    const auto proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(QStringLiteral("http://example.org/"))));
    return std::any_of(proxies.begin(), proxies.end(),
                       [](const QNetworkProxy& p) { return p.type() != QNetworkProxy::NoProxy; });
}

QString firstActiveInterface()
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack) && !i.addressEntries().isEmpty())
            return i.humanReadableName();
    }
    return {};
}

}  // namespace

// The probe must be callable: an empty std::function would throw at the first query.
ConnectionDetect::ConnectionDetect(Probe probe) : probe_(std::move(probe)) {}

NetworkSnapshot ConnectionDetect::systemSnapshot()
{
    NetworkSnapshot snapshot;
    // Loading is tried only while no backend is present, and a failed load is tried again at the
    // next call. The default snapshot has backend false.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return snapshot;
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return snapshot;
    snapshot.backend = true;
    snapshot.reach = reachOf(info->reachability());
    snapshot.medium = mediumOf(info->transportMedium());
    snapshot.proxy = webGoesThroughProxy();
    snapshot.interfaceName = firstActiveInterface();
    return snapshot;
}

bool ConnectionDetect::GetConnectedState(const NetworkSnapshot& snapshot, int* flags, QString* name)
{
    *flags = 0;
    // Both outputs are reset before the early return, so no old value survives. The pointers must
    // not be null.
    name->clear();
    if (!snapshot.backend)
        return false;
    using Reach = NetworkSnapshot::Reach;
    using Medium = NetworkSnapshot::Medium;
    // Flags are collected whether or not the machine is connected. WiFi with a proxy gives 2 + 4 =
    // 6; Ethernet while Disconnected gives 2 + 32 = 34.
    if (snapshot.medium == Medium::Ethernet || snapshot.medium == Medium::WiFi)
        *flags |= INTERNET_CONNECTION_LAN;
    if (snapshot.medium == Medium::Cellular || snapshot.medium == Medium::Bluetooth)
        *flags |= INTERNET_CONNECTION_MODEM;
    if (snapshot.proxy)
        *flags |= INTERNET_CONNECTION_PROXY;
    if (snapshot.reach == Reach::Disconnected)
        *flags |= INTERNET_CONNECTION_OFFLINE;
    // Local and Unknown are neither connected nor flagged offline.
    const bool connected = snapshot.reach == Reach::Online || snapshot.reach == Reach::Site;
    if (connected)
        *name = snapshot.interfaceName;
    return connected;
}

bool ConnectionDetect::IsConnected() const
{
    int flags = 0;
    QString name;
    return GetConnectedState(probe_(), &flags, &name);
}

int ConnectionDetect::ConnType() const
{
    int flags = 0;
    QString name;
    // The yes or no is dropped, so flags can be nonzero without a connection.
    GetConnectedState(probe_(), &flags, &name);
    return flags;
}

QString ConnectionDetect::ConnName() const
{
    int flags = 0;
    QString name;
    GetConnectedState(probe_(), &flags, &name);
    return name;
}

QString ConnectionDetect::ConnTypeDevice(int nType) const
{
    // The first match wins: 6 gives "LAN", not "Proxy", and 34 gives "LAN", not "Offline".
    if (nType & INTERNET_CONNECTION_LAN)
        return QStringLiteral("LAN");
    if (nType & INTERNET_CONNECTION_MODEM)
        return QStringLiteral("Modem");
    if (nType & INTERNET_CONNECTION_PROXY)
        return QStringLiteral("Proxy");
    if (nType & INTERNET_CONNECTION_OFFLINE)
        return QStringLiteral("Offline");
    return {};
}
