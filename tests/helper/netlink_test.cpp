// The helper's routing socket against the real kernel, in a network
// namespace of its own that only a worker thread enters: the links,
// addresses, routes and rules it makes are read back both by the socket and
// by the "ip" tool. Needs root; skips otherwise.

#include "net_commands.h"
#include "netlink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace talvik::helper {
namespace {

// The output of a command run from the calling thread, so in its namespace.
QString shell(const char *command)
{
    QString output;
    FILE *pipe = popen(command, "r");
    if (!pipe)
        return output;
    char buffer[4096];
    while (const size_t read = fread(buffer, 1, sizeof buffer, pipe))
        output += QString::fromUtf8(buffer, static_cast<qsizetype>(read));
    pclose(pipe);
    return output;
}

// Runs `body` on a thread in a fresh network namespace; the test process
// and its other tests stay where they are.
void inFreshNamespace(const std::function<void()> &body)
{
    std::thread worker([&body] {
        if (unshare(CLONE_NEWNET) != 0) {
            ADD_FAILURE() << "unshare(CLONE_NEWNET) failed";
            return;
        }
        body();
    });
    worker.join();
}

Cidr cidr(const char *text)
{
    return *Cidr::parse(QLatin1String(text));
}

const QString kDevice = QStringLiteral("nltest0");
const PolicyRule kTunnelRule4 {false, kTunnelRulePriority, kRouteTable, kFwMark, true};
const PolicyRule kTunnelRule6 {true, kTunnelRulePriority, kRouteTable, kFwMark, true};

// A link for the tunnel's side: one end of a pair, the other end up.
void addLink()
{
    ASSERT_EQ(shell("ip link add nltest0 type veth peer name nltest1 && ip link set nltest1 up && echo ok"),
              QStringLiteral("ok\n"));
}

// What "ip" shows of the link, its addresses, the tunnel table and the
// rules, without what differs between two links (hardware address and
// what derives from it).
QString routingState()
{
    QStringList lines;
    const QString shown
        = shell("ip -d link show nltest0; ip addr show dev nltest0; ip -d -4 route show table 21590; "
                "ip -d -6 route show table 21590; ip -4 rule show; ip -6 rule show");
    for (const QString &line : shown.split(u'\n')) {
        if (!line.contains(QStringLiteral("link/ether")) && !line.contains(QStringLiteral("fe80::")))
            lines.append(line);
    }
    return lines.join(u'\n');
}

TEST(Netlink, ChangesReachTheKernelAsTheIpToolMakesThem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: it changes links and routing in a namespace of its own";
    // The same bring-up by "ip" in a namespace of its own, as the helper
    // did it before.
    QString byIp;
    inFreshNamespace([&byIp] {
        addLink();
        shell("ip -batch - <<'EOF'\n"
              "address add 192.168.77.2/24 dev nltest0\n"
              "address add fd00:77::2/128 dev nltest0\n"
              "link set dev nltest0 mtu 1380 up\n"
              "route add 0.0.0.0/0 dev nltest0 table 21590\n"
              "route add ::/0 dev nltest0 table 21590\n"
              "route add throw 203.0.113.1/32 table 21590\n"
              "route add throw fd99::/64 table 21590\n"
              "EOF\n"
              "ip -4 rule add not fwmark 0x5456 table 21590 priority 21590; "
              "ip -6 rule add not fwmark 0x5456 table 21590 priority 21590; "
              "ip -4 rule add table main priority 21589");
        byIp = routingState();
    });
    inFreshNamespace([&byIp] {
        addLink();
        NetlinkRouting routing;
        const QList<NetChange> up {
            NetChange::addAddress(cidr("192.168.77.2/24"), kDevice),
            NetChange::addAddress(cidr("fd00:77::2/128"), kDevice),
            NetChange::setLinkUp(kDevice, 1380),
            NetChange::addRoute(cidr("0.0.0.0/0"), kDevice, kRouteTable),
            NetChange::addRoute(cidr("::/0"), kDevice, kRouteTable),
            NetChange::addThrowRoute(cidr("203.0.113.1/32"), kRouteTable),
            NetChange::addThrowRoute(cidr("fd99::/64"), kRouteTable),
            NetChange::addRule(kTunnelRule4),
            NetChange::addRule(kTunnelRule6),
            // The rule of an earlier version, which the clean-up also removes.
            NetChange::addRule({false, kLegacyRulePriority, kMainTable, std::nullopt, false}),
        };
        ASSERT_EQ(routing.apply(up), QStringList());
        const QString state = routingState();
        EXPECT_EQ(state.toStdString(), byIp.toStdString());
        for (const char *expected :
             {"mtu 1380", "inet 192.168.77.2/24", "inet6 fd00:77::2/128", "throw 203.0.113.1",
              "throw fd99::/64", "21590:\tnot from all fwmark 0x5456 lookup 21590"})
            EXPECT_TRUE(state.contains(QLatin1String(expected))) << expected;

        // Read back by the socket: tables past 255, the mark and "not".
        EXPECT_TRUE(routing.rules(false).contains(kTunnelRule4));
        EXPECT_TRUE(routing.rules(true).contains(kTunnelRule6));
        EXPECT_FALSE(routing.rules(false).contains(kTunnelRule6));
        EXPECT_TRUE(routing.kernelRoutes(false).contains(KernelRoute {cidr("192.168.77.0/24"), kDevice}));
        for (const KernelRoute &route : routing.kernelRoutes(false) + routing.kernelRoutes(true))
            EXPECT_NE(route.destination.prefix, 0)
                << "the tunnel table's default routes are not the kernel's";

        // The kernel's refusals come back, one per failed change, in order.
        EXPECT_EQ(routing.apply({NetChange::addRule(kTunnelRule4),
                                 NetChange::addThrowRoute(cidr("198.51.100.0/24"), kRouteTable),
                                 NetChange::addRoute(cidr("0.0.0.0/0"), kDevice, kRouteTable)}),
                  (QStringList {QStringLiteral("-4 rule add failed: File exists"),
                                QStringLiteral("route add failed: File exists")}));
        EXPECT_EQ(routing.apply({NetChange::setLinkUp(QStringLiteral("Talvik0"), 1420)}),
                  QStringList {QStringLiteral("link set failed: no device Talvik0")});

        // A rule of another program at the same priority stays.
        ASSERT_EQ(shell("ip -4 rule add from 10.0.0.0/8 table 100 priority 21590 && echo ok"),
                  QStringLiteral("ok\n"));
        ASSERT_EQ(routing.apply(cleanupChanges(routing.rules(false) + routing.rules(true))), QStringList());
        const QString rules = shell("ip rule show; ip -6 rule show");
        EXPECT_FALSE(rules.contains(QStringLiteral("lookup 21590"))) << rules.toStdString();
        EXPECT_FALSE(rules.contains(QStringLiteral("21589:"))) << rules.toStdString();
        EXPECT_TRUE(rules.contains(QStringLiteral("21590:\tfrom 10.0.0.0/8 lookup 100")))
            << rules.toStdString();
        EXPECT_EQ(shell("ip -4 route show table 21590; ip -6 route show table 21590"), QString());

        ASSERT_EQ(routing.apply({NetChange::deleteLink(kDevice)}), QStringList());
        EXPECT_EQ(shell("ip link show nltest0 2>/dev/null"), QString());
    });
}

} // namespace
} // namespace talvik::helper
