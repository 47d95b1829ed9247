#pragma once
// ConnectionDetect: whether the machine is connected, by which kind of connection and
// through which network interface, asked afresh each time from the system's network
// information (QNetworkInformation). Without a network information backend every
// answer is "not connected": False, 0 and an empty name.

#include <QString>
#include <functional>

enum NetConnTypeConstants : int {
    INTERNET_CONNECTION_MODEM = 1,
    INTERNET_CONNECTION_LAN = 2,
    INTERNET_CONNECTION_PROXY = 4,
    INTERNET_RAS_INSTALLED = 16,
    INTERNET_CONNECTION_OFFLINE = 32,
    INTERNET_CONNECTION_CONFIGURED = 64,
};

// What the system says about the network at one moment.
struct NetworkSnapshot {
    enum class Reach { Unknown, Disconnected, Local, Site, Online };
    enum class Medium { Unknown, Ethernet, WiFi, Cellular, Bluetooth };
    bool backend = false;  // a network information backend answered
    Reach reach = Reach::Unknown;
    Medium medium = Medium::Unknown;
    bool proxy = false;     // web addresses go through a proxy
    QString interfaceName;  // the first interface that is up and not the loopback
};

class ConnectionDetect {
public:
    using Probe = std::function<NetworkSnapshot()>;
    explicit ConnectionDetect(Probe probe = systemSnapshot);

    bool IsConnected() const;
    int ConnType() const;
    QString ConnTypeDevice(int nType) const;
    QString ConnName() const;
    // Ends nothing: this system has no dial-up connections for it to end.
    void HangUp() const {}

    // The state, its flags and the connection's name.
    static bool GetConnectedState(const NetworkSnapshot& snapshot, int* flags, QString* name);
    // Asks the system; loads the default network information backend on first use.
    static NetworkSnapshot systemSnapshot();

private:
    Probe probe_;
};
