/*
 * Checks connections, the ping and the connection detection against this machine and against
 * made-up network states. The connection and ping tests hook a StatusLog to the object and compare
 * the complete list of events, so an extra or missing event fails too; the log is cleared between
 * steps for that reason. The detection tests pass a function that returns a fixed NetworkSnapshot,
 * except the last, which asks the real system.
 */
#include <gtest/gtest.h>

#include "update/connection.h"
#include "update/connection_detect.h"
#include "update/connection_status.h"
#include "update_test_support.h"

namespace {

using Events = QList<QPair<int, QString>>;

TEST(Connection, HttpSessionOpensWithOneEventAndClosesWithAnother)
{
    cConnection connection;
    update_test::StatusLog log;
    log.follow(connection);
    EXPECT_FALSE(connection.Connected());
    EXPECT_TRUE(connection.CanConnect());
    ASSERT_TRUE(connection.CreateConnection(false, QStringLiteral("ignored"), QStringLiteral("anonymous"), QStringLiteral("x")));
    EXPECT_EQ(log.statuses, (Events{{ConnectionStatus::Connected, QString()}}));
    EXPECT_TRUE(connection.Connected());
    EXPECT_FALSE(connection.FTPService());
    EXPECT_NE(connection.hInternet(), nullptr);
    EXPECT_EQ(connection.hConnection(), nullptr);

    // Opening while open must close the old session first: one Disconnected, then one Connected.
    log.clear();
    ASSERT_TRUE(connection.CreateConnection(false, QString(), QString(), QString()));
    EXPECT_EQ(log.numbers(), (QList<int>{ConnectionStatus::Disconnected, ConnectionStatus::Connected}));

    log.clear();
    connection.Disconnect();
    EXPECT_EQ(log.statuses, (Events{{ConnectionStatus::Disconnected, QString()}}));
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(connection.hInternet(), nullptr);
}

TEST(Connection, FtpConnectionToNoServerFails)
{
    cConnection connection;
    connection.setTimeout(2000);
    update_test::StatusLog log;
    log.follow(connection);
    // Port 9 on this machine: nothing listens there, so the connection is refused.
    for (const char* server : {"127.0.0.1:9", "127.0.0.1/evil", "user@127.0.0.1", ""}) {
        log.clear();
        EXPECT_FALSE(connection.CreateConnection(true, QLatin1String(server), QStringLiteral("u"), QStringLiteral("p")))
            << server;
        // The last three servers are not a plain host with an optional port; they must fail with
        // the same two events as the refused port, Disconnected first although nothing was open.
        EXPECT_EQ(log.statuses, (Events{{ConnectionStatus::Disconnected, QString()},
                                        {ConnectionStatus::ConnectionFailed,
                                         QStringLiteral("Unable to connect to the specified server.")}}))
            << server;
        EXPECT_FALSE(connection.Connected()) << server;
    }
}

TEST(Ping, LoopbackAnswers)
{
    cConnection connection;
    update_test::StatusLog log;
    log.follow(connection);
    int time = -1;
    QString address;
    const bool answered = connection.PingServer(QStringLiteral("127.0.0.1"), time, address);
    // The right to open an ICMP socket depends on the system's settings, so its absence skips the
    // test; any other failure goes on to the checks below.
    if (!answered && log.statuses.last().second == QStringLiteral("Error while creating Internet Control Message Protocol handle."))
        GTEST_SKIP() << "this system allows no ICMP socket to this user (net.ipv4.ping_group_range, CAP_NET_RAW)";
    EXPECT_TRUE(answered);
    EXPECT_EQ(log.statuses, (Events{{ConnectionStatus::QuerySent, QString()}, {ConnectionStatus::QueryCompleted, QString()}}));
    EXPECT_EQ(address, QStringLiteral("127.0.0.1"));
    // The start value -1 shows that time was set; an answer on the loopback may be quick enough
    // for 0.
    EXPECT_GE(time, 0);
}

TEST(Ping, NameThatDoesNotResolveFails)
{
    cConnection connection;
    update_test::StatusLog log;
    log.follow(connection);
    int time = -1;
    QString address = QStringLiteral("unchanged");
    // ".invalid" names never resolve and are answered without asking a name server.
    for (const char* name : {"no-such-host.invalid", "NO-SUCH-HOST.INVALID.", ""}) {
        log.clear();
        EXPECT_FALSE(connection.PingServer(QLatin1String(name), time, address)) << name;
        EXPECT_EQ(log.statuses, (Events{{ConnectionStatus::QuerySent, QString()},
                                        {ConnectionStatus::QueryFailed, QStringLiteral("Unable to resolve the host name.")}}))
            << name;
    }
    // A failed ping must leave both outputs alone, so the start values survive all three names.
    EXPECT_EQ(address, QStringLiteral("unchanged"));
    EXPECT_EQ(time, -1);
}

TEST(ConnectionDetection, DeviceOfTheFirstMatchingFlag)
{
    const ConnectionDetect detect([] { return NetworkSnapshot{}; });
    // Several flags can be set at once, and the device is then picked by precedence: 1 + 4 gives
    // "Modem" rather than "Proxy", and 2 + 1 + 4 + 32 gives "LAN". Values without a known flag,
    // such as 16, give an empty text.
    const std::pair<int, const char*> cases[] = {
        {2, "LAN"}, {1 + 4, "Modem"}, {4, "Proxy"}, {32, "Offline"}, {16, ""}, {64, ""}, {0, ""}, {2 + 1 + 4 + 32, "LAN"},
    };
    for (const auto& [flags, device] : cases)
        EXPECT_EQ(detect.ConnTypeDevice(flags), QLatin1String(device)) << flags;
}

TEST(ConnectionDetection, StateFromTheNetworkInformation)
{
    using Reach = NetworkSnapshot::Reach;
    using Medium = NetworkSnapshot::Medium;
    struct Case {
        NetworkSnapshot snapshot;
        bool connected;
        int flags;
        const char* name;
    };
    // The snapshot's fourth value adds flag 4, as in 2 + 4 for WiFi. Reach decides whether it is
    // connected: Site is enough, Local is not, though its Ethernet still gives flag 2, and the
    // name is then blank. Without a backend the rest of the snapshot is ignored.
    const Case cases[] = {
        {{false, Reach::Online, Medium::Ethernet, true, QStringLiteral("eth0")}, false, 0, ""},  // no backend
        {{true, Reach::Online, Medium::Ethernet, false, QStringLiteral("eth0")}, true, 2, "eth0"},
        {{true, Reach::Site, Medium::WiFi, true, QStringLiteral("wlan0")}, true, 2 + 4, "wlan0"},
        {{true, Reach::Online, Medium::Cellular, false, QStringLiteral("wwan0")}, true, 1, "wwan0"},
        {{true, Reach::Disconnected, Medium::Unknown, false, QString()}, false, 32, ""},
        {{true, Reach::Local, Medium::Ethernet, false, QStringLiteral("eth0")}, false, 2, ""},
        {{true, Reach::Unknown, Medium::Unknown, false, QString()}, false, 0, ""},
    };
    for (const Case& c : cases) {
        const ConnectionDetect detect([&c] { return c.snapshot; });
        EXPECT_EQ(detect.IsConnected(), c.connected) << c.flags;
        EXPECT_EQ(detect.ConnType(), c.flags);
        EXPECT_EQ(detect.ConnName(), QLatin1String(c.name));
        detect.HangUp();  // ends nothing
    }
}

TEST(ConnectionDetection, SystemAnswersWithoutThrowing)
{
    const ConnectionDetect detect;
    // These hold on any machine: no name without a connection, and no bits besides 1, 2, 4 and 32;
    // a stray 16 would survive the mask and fail the comparison with 0.
    EXPECT_NO_THROW({
        const bool connected = detect.IsConnected();
        const int flags = detect.ConnType();
        const QString name = detect.ConnName();
        detect.HangUp();
        if (!connected) {
            EXPECT_TRUE(name.isEmpty());
        }
        EXPECT_EQ(flags & ~(1 | 2 | 4 | 32), 0);
    });
}

}  // namespace
