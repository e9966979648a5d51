// A real tunnel between sealed network namespaces: wireguard-go as the peer
// in one, talvik-helper in another, driven through the client's plug-in over
// the helper's socket, and a guest forwarded by the client in a third.
// Needs root and "ip netns"; skips otherwise. Nothing leaves the namespaces,
// and they are removed after every test, also when it fails.

#include "platform/linux/helper_tunnel_plugin.h"
#include "wait_for.h" // explicit talvik::test::waitFor: ADL would also find QCoro::waitFor

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvik::helper {
namespace {

const QString kPrefix = QStringLiteral("talvik-test-helper");
const QString kClientNs = kPrefix + QStringLiteral("-c");
const QString kPeerNs = kPrefix + QStringLiteral("-p");
const QString kGuestNs = kPrefix + QStringLiteral("-g");
const QString kWorkDir = QStringLiteral("/tmp/talvik-test-helper");
const QString kTunnelHost = QStringLiteral("198.51.100.1"); // behind the peer, only through the tunnel
const QString kPeerLink = QStringLiteral("10.99.0.1");      // next door, outside the tunnel
const QString kEndpointV4 = QStringLiteral("203.0.113.1:51820");
const QString kEndpointV6 = QStringLiteral("[fd99::1]:51820"); // on the client's link

const QStringList kRuleNames {
    QStringLiteral("Talvik-KillSwitch"),   QStringLiteral("Talvik-AllowVPN"),     QStringLiteral("Talvik-AllowLoopback"),
    QStringLiteral("Talvik-AllowDHCP"),    QStringLiteral("Talvik-BlockDNS-UDP"), QStringLiteral("Talvik-BlockDNS-TCP"),
    QStringLiteral("Talvik-BlockDNS-Allow"),
};

struct RunResult {
    int exitCode = -1;
    QString output;
};

RunResult run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    RunResult result;
    if (!process.waitForFinished(30000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

// A command inside one of the namespaces.
RunResult inNamespace(const QString &ns, const QStringList &command)
{
    return run(QStringLiteral("ip"), QStringList {QStringLiteral("netns"), QStringLiteral("exec"), ns} + command);
}

RunResult inClient(const QStringList &command)
{
    return inNamespace(kClientNs, command);
}

bool ping(const QString &address, const QString &from = kClientNs)
{
    return inNamespace(from, {QStringLiteral("ping"), QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-W"),
                              QStringLiteral("2"), address})
               .exitCode
           == 0;
}

// Whether a UDP datagram to port 53 can be sent: a packet dropped by the
// output hook fails the send with "Operation not permitted".
bool sendDns(const QString &address, const QString &from = kClientNs)
{
    return inNamespace(from, {QStringLiteral("bash"), QStringLiteral("-c"),
                              QStringLiteral("echo query > /dev/udp/%1/53").arg(address)})
               .exitCode
           == 0;
}

QString srcValidMark()
{
    return inClient({QStringLiteral("cat"), QStringLiteral("/proc/sys/net/ipv4/conf/all/src_valid_mark")}).output.trimmed();
}

// How many policy rules point at the tunnel table.
qsizetype tunnelRules()
{
    return inClient({QStringLiteral("ip"), QStringLiteral("rule")}).output.count(QStringLiteral("lookup 21590"));
}

// The packet counter of the first rule of a chain matching a text.
qint64 counter(const QString &ruleText, const QString &chain = QStringLiteral("output"))
{
    const RunResult listing = inClient({QStringLiteral("nft"), QStringLiteral("list"), QStringLiteral("chain"),
                                  QStringLiteral("inet"), QStringLiteral("talvik"), chain});
    for (const QString &line : listing.output.split(u'\n')) {
        if (!line.contains(ruleText))
            continue;
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        const qsizetype packets = words.indexOf(QStringLiteral("packets"));
        if (packets >= 0)
            return words.value(packets + 1).toLongLong();
    }
    return -1;
}

// Runs a shell line in the client's namespace, as root or as "nobody".
RunResult inClientShell(const QString &line, bool asNobody = false)
{
    // A TCP connection whose packets are dropped waits for an answer: give up soon.
    QStringList command {QStringLiteral("timeout"), QStringLiteral("5")};
    if (asNobody)
        command += {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                    QStringLiteral("--clear-groups")};
    return inClient(command + QStringList {QStringLiteral("bash"), QStringLiteral("-c"), line});
}

// Whether a packet to the address and port passes the client's output hook:
// a UDP datagram that passes is sent; a TCP connection that passes is
// refused by the peer (nobody listens there), one that is dropped gets no
// answer at all.
bool passes(const QString &protocol, const QString &address, int port, bool asNobody = false)
{
    const RunResult result = inClientShell(
        QStringLiteral("echo x > /dev/%1/%2/%3").arg(protocol, address).arg(port), asNobody);
    return result.exitCode == 0 || result.output.contains(QStringLiteral("Connection refused"));
}

QString tableListing()
{
    return inClient({QStringLiteral("nft"), QStringLiteral("list"), QStringLiteral("table"), QStringLiteral("inet"),
                     QStringLiteral("talvik")})
        .output;
}

bool spinUntil(const std::function<bool()> &condition, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
}

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

// One request over a new connection from a process of another user, as a
// second desktop user's client would send it; "ok" or the error answer.
QString answerAsUser(uid_t uid, gid_t gid, const QString &socketPath, const QString &method,
                     const QJsonObject &arguments = {})
{
    // Everything the child needs is prepared here: the parent has threads,
    // so the child makes system calls only.
    const QByteArray path = QFile::encodeName(socketPath);
    const QJsonObject request {{QStringLiteral("id"), 1}, {QStringLiteral("method"), method}, {QStringLiteral("args"), arguments}};
    const QByteArray line = QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::min<size_t>(path.size(), sizeof address.sun_path - 1));
    int answerPipe[2];
    if (pipe(answerPipe) != 0)
        return QStringLiteral("(no pipe)");
    const pid_t child = fork();
    if (child == 0) {
        close(answerPipe[0]);
        const gid_t groups[] = {gid};
        if (setgroups(1, groups) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0)
            _exit(2);
        const int connection = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(connection, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            _exit(3);
        if (write(connection, line.constData(), static_cast<size_t>(line.size())) != line.size())
            _exit(4);
        char byte = 0;
        while (byte != '\n' && read(connection, &byte, 1) == 1) {
            if (write(answerPipe[1], &byte, 1) != 1)
                _exit(5);
        }
        _exit(0);
    }
    close(answerPipe[1]);
    QByteArray received;
    char buffer[4096];
    for (ssize_t got; (got = read(answerPipe[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, got);
    close(answerPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const QJsonObject answer = QJsonDocument::fromJson(received).object();
    if (answer.isEmpty())
        return QStringLiteral("(no answer, child status %1)").arg(status);
    return answer.value(QStringLiteral("ok")).toBool() ? QStringLiteral("ok") : answer.value(QStringLiteral("error")).toString();
}

class HelperTunnel : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root: it creates network namespaces and a tunnel adapter";
        if (run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("list")}).exitCode != 0)
            GTEST_SKIP() << "\"ip netns\" is not available";
        for (const char *tool : {"wireguard-go", "wg", "nft", "ping", "bash"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        }
        pair(QStringLiteral("down")); // left over from a run that was killed
        m_pairUp = true;
        const RunResult up = pair(QStringLiteral("up"));
        ASSERT_EQ(up.exitCode, 0) << up.output.toStdString();

        m_socketPath = kWorkDir + QStringLiteral("/helper.sock");
        startHelper();
        m_plugin = std::make_unique<HelperTunnelPlugin>(m_socketPath);
        QObject::connect(m_plugin.get(), &TunnelPlugin::stageEvent, [this](const QString &code) { m_events.append(code); });
    }

    void TearDown() override
    {
        m_plugin.reset();
        if (m_helper.state() != QProcess::NotRunning) {
            m_helper.terminate();
            if (!m_helper.waitForFinished(10000)) {
                m_helper.kill();
                m_helper.waitForFinished();
            }
        }
        if (m_pairUp)
            pair(QStringLiteral("down"));
        QDir(kWorkDir).removeRecursively();
    }

    void startHelper(const QString &dns = QStringLiteral("report"), const QString &configFile = QStringLiteral("/dev/null"),
                     const QStringList &options = {})
    {
        QFile::remove(m_socketPath);
        m_helper.setProcessChannelMode(QProcess::ForwardedChannels);
        m_helper.start(QStringLiteral("ip"),
                       QStringList {QStringLiteral("netns"), QStringLiteral("exec"), kClientNs,
                                    QStringLiteral(TALVIK_HELPER_BINARY), QStringLiteral("--socket"), m_socketPath,
                                    QStringLiteral("--dns"), dns, QStringLiteral("--config"), configFile}
                           + options);
        ASSERT_TRUE(m_helper.waitForStarted());
        ASSERT_TRUE(spinUntil([this] { return QFile::exists(m_socketPath); })) << "the helper did not listen";
    }

    // Ends the helper as its service would and starts it with other options.
    void restartHelper(const QString &dns, const QString &configFile = QStringLiteral("/dev/null"))
    {
        m_helper.terminate();
        ASSERT_TRUE(m_helper.waitForFinished(10000));
        startHelper(dns, configFile);
    }

    RunResult pair(const QString &action)
    {
        return run(QStringLiteral(TALVIK_NETNS_PAIR), {action, kPrefix, kWorkDir});
    }

    QString config(const QString &endpoint = kEndpointV4, const QString &allowedIps = QStringLiteral("0.0.0.0/0")) const
    {
        return QStringLiteral("[Interface]\nPrivateKey = %1\nAddress = 10.100.0.2/32\nDNS = 1.1.1.1, 8.8.8.8\n"
                              "MTU = 1380\nJc = 4\nJMin = 40\nJMax = 70\nS1 = 86\nS2 = 39\n"
                              "H1 = 1\nH2 = 2\nH3 = 3\nH4 = 4\n\n"
                              "[Peer]\nPublicKey = %2\nAllowedIPs = %4\n"
                              "Endpoint = %3\nPersistentKeepalive = 25\n")
            .arg(readFile(kWorkDir + QStringLiteral("/client.key")), readFile(kWorkDir + QStringLiteral("/peer.pub")), endpoint,
                 allowedIps);
    }

    std::optional<QString> call(const QString &method, const QMap<QString, QString> &arguments = {})
    {
        return talvik::test::waitFor(m_plugin->request(method, arguments));
    }

    void startTunnel(const QString &endpoint = kEndpointV4, const QString &allowedIps = QStringLiteral("0.0.0.0/0"))
    {
        call(QStringLiteral("initialize"), {{QStringLiteral("localizedDescription"), QStringLiteral("Talvik0")},
                                            {QStringLiteral("win32ServiceName"), QStringLiteral("Talvik0")}});
        call(QStringLiteral("start"), {{QStringLiteral("serverAddress"), QStringLiteral("203.0.113.1")},
                                       {QStringLiteral("wgQuickConfig"), config(endpoint, allowedIps)},
                                       {QStringLiteral("providerBundleIdentifier"), QStringLiteral("com.Talvik.app.network-extension")}});
        ASSERT_TRUE(spinUntil([this] { return m_events.contains(QStringLiteral("connected")); }))
            << m_events.join(u' ').toStdString();
    }

    // Adds or removes rules as the client does: each change sends the whole
    // set, with the split-tunnelling exclusions. Returns the answer's detail.
    QString firewall(bool add, const QStringList &names, const QString &exclude = {})
    {
        for (const QString &name : names) {
            if (add)
                m_rules.insert(name);
            else
                m_rules.remove(name);
        }
        const QJsonObject answer = rawRequest(QStringLiteral("firewall.set"),
                                              {{QStringLiteral("rules"), QStringList(m_rules.begin(), m_rules.end()).join(u',')},
                                               {QStringLiteral("exclude"), exclude}});
        EXPECT_EQ(answer.value(QStringLiteral("ok")), QJsonValue(true)) << QJsonDocument(answer).toJson().toStdString();
        return answer.value(QStringLiteral("detail")).toString();
    }

    // One request on a connection of its own, for what the plug-in does not
    // show (an answer's detail).
    QJsonObject rawRequest(const QString &method, const QJsonObject &arguments)
    {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (!socket.waitForConnected(5000))
            return {};
        const QJsonObject request {{QStringLiteral("id"), 1}, {QStringLiteral("method"), method}, {QStringLiteral("args"), arguments}};
        socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        socket.flush();
        QByteArray received;
        spinUntil([&] {
            received += socket.readAll();
            return received.contains('\n') || socket.state() == QLocalSocket::UnconnectedState;
        }, 30000);
        return QJsonDocument::fromJson(received.left(received.indexOf('\n'))).object();
    }

    // The process id of the tunnel daemon in the client's namespace, 0 if none.
    pid_t tunnelDaemon()
    {
        const RunResult pids = run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("pids"), kClientNs});
        for (const QString &pid : pids.output.split(u'\n', Qt::SkipEmptyParts)) {
            const QString commandLine = readFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).replace(QChar(0), u' ');
            if (commandLine.contains(QStringLiteral("wireguard-go")) && commandLine.contains(QStringLiteral("Talvik0")))
                return pid.toInt();
        }
        return 0;
    }

    QSet<QString> m_rules;

    bool m_pairUp = false;
    QString m_socketPath;
    QProcess m_helper;
    std::unique_ptr<HelperTunnelPlugin> m_plugin;
    QStringList m_events;
};

TEST_F(HelperTunnel, FullTunnelCarriesTrafficAndComesDownCleanly)
{
    startTunnel();
    EXPECT_EQ(m_events, (QStringList {QStringLiteral("connecting"), QStringLiteral("connected")}));
    EXPECT_EQ(call(QStringLiteral("stage")), QStringLiteral("connected"));
    EXPECT_EQ(srcValidMark(), QStringLiteral("1"));

    // The endpoint is reachable only by the default route that the tunnel
    // replaces: traffic flows only if the transport is kept out of the tunnel.
    EXPECT_TRUE(ping(kTunnelHost));
    const AdapterTraffic traffic = talvik::test::waitFor(m_plugin->stats());
    EXPECT_GT(traffic.received, 0);
    EXPECT_GT(traffic.sent, 0);

    m_events.clear();
    call(QStringLiteral("stop"));
    ASSERT_TRUE(spinUntil([this] { return m_events.contains(QStringLiteral("disconnected")); }));
    EXPECT_EQ(m_events.first(), QStringLiteral("disconnecting"));
    EXPECT_EQ(call(QStringLiteral("stage")), QStringLiteral("disconnected"));
    EXPECT_NE(inClient({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("show"), QStringLiteral("Talvik0")}).exitCode, 0);
    EXPECT_FALSE(inClient({QStringLiteral("ip"), QStringLiteral("rule")}).output.contains(QStringLiteral("21590")));
    EXPECT_EQ(call(QStringLiteral("stats")), QStringLiteral("0 0"));
    // The system-wide setting the tunnel needed is as it was before.
    EXPECT_EQ(srcValidMark(), QStringLiteral("0"));
}

TEST_F(HelperTunnel, MoreSpecificRoutesOfALocalNetworkDoNotLeadAroundTheTunnel)
{
    startTunnel();
    // What a hostile DHCP server pushes, added as a DHCP client adds it:
    // two halves that together beat any default route.
    for (const char *half : {"0.0.0.0/1", "128.0.0.0/1"}) {
        const RunResult added = inClient({QStringLiteral("ip"), QStringLiteral("route"), QStringLiteral("add"),
                                          QLatin1String(half), QStringLiteral("via"), kPeerLink, QStringLiteral("dev"),
                                          QStringLiteral("veth0")});
        ASSERT_EQ(added.exitCode, 0) << added.output.toStdString();
    }
    // The host behind the peer answers only what came through the tunnel.
    EXPECT_TRUE(ping(kTunnelHost));
    // The directly connected network stays outside the tunnel.
    EXPECT_TRUE(ping(kPeerLink));
}

TEST_F(HelperTunnel, ForwardedGuestsLeaveOnlyThroughTheTunnelWhileTheKillSwitchHolds)
{
    startTunnel();
    ASSERT_TRUE(ping(kTunnelHost, kGuestNs));
    ASSERT_TRUE(ping(kPeerLink, kGuestNs)); // forwarded outside the tunnel: no rule yet

    firewall(true, kRuleNames.mid(0, 4));
    EXPECT_TRUE(ping(kTunnelHost, kGuestNs));
    EXPECT_FALSE(ping(kPeerLink, kGuestNs));
    EXPECT_GT(counter(QStringLiteral("drop comment \"Talvik-KillSwitch\""), QStringLiteral("forward")), 0);

    // Leak protection alone: the guest's DNS is dropped on its way through.
    firewall(false, kRuleNames.mid(0, 4));
    firewall(true, kRuleNames.mid(4));
    ASSERT_TRUE(ping(kPeerLink, kGuestNs));
    const qint64 before = counter(QStringLiteral("comment \"Talvik-BlockDNS-UDP\""), QStringLiteral("dns"));
    sendDns(kPeerLink, kGuestNs);
    EXPECT_GT(counter(QStringLiteral("comment \"Talvik-BlockDNS-UDP\""), QStringLiteral("dns")), before);

    // The tunnel goes while the kill switch holds: nothing of the guest leaves.
    firewall(true, kRuleNames.mid(0, 4));
    call(QStringLiteral("stop"));
    EXPECT_FALSE(ping(kPeerLink, kGuestNs));
    EXPECT_FALSE(ping(kTunnelHost, kGuestNs));
}

TEST_F(HelperTunnel, KillSwitchKeepsIpv6NeighbourDiscoveryForAnIpv6Endpoint)
{
    startTunnel(kEndpointV6);
    ASSERT_TRUE(ping(kTunnelHost));
    firewall(true, kRuleNames.mid(0, 4));
    EXPECT_TRUE(ping(kTunnelHost));

    // The endpoint's neighbour entry must be learnt again, under the kill switch.
    const RunResult flushed = inClient({QStringLiteral("ip"), QStringLiteral("-6"), QStringLiteral("neigh"),
                                        QStringLiteral("flush"), QStringLiteral("dev"), QStringLiteral("veth0")});
    ASSERT_EQ(flushed.exitCode, 0) << flushed.output.toStdString();
    EXPECT_TRUE(ping(kTunnelHost));
    EXPECT_GT(counter(QStringLiteral("ip6 hoplimit 255")), 0);
}

TEST_F(HelperTunnel, FailedStartOpensNoTransportException)
{
    firewall(true, kRuleNames.mid(0, 1));
    // Host bits in a network make the route batch fail after the daemon ran.
    QString broken = config();
    broken.replace(QStringLiteral("AllowedIPs = 0.0.0.0/0"), QStringLiteral("AllowedIPs = 10.1.2.3/8"));
    EXPECT_THROW(call(QStringLiteral("start"), {{QStringLiteral("wgQuickConfig"), broken}}), TunnelPluginError);
    EXPECT_EQ(call(QStringLiteral("stage")), QStringLiteral("no_connection"));

    // The table is rendered again; the endpoint of the failed start is not in it.
    firewall(true, kRuleNames.mid(3, 1));
    const RunResult listing = inClient({QStringLiteral("nft"), QStringLiteral("list"), QStringLiteral("table"),
                                        QStringLiteral("inet"), QStringLiteral("talvik")});
    EXPECT_TRUE(listing.output.contains(QStringLiteral("Talvik-AllowDHCP"))) << listing.output.toStdString();
    EXPECT_FALSE(listing.output.contains(QStringLiteral("203.0.113.1"))) << listing.output.toStdString();
    EXPECT_EQ(tunnelRules(), 0);
}

TEST_F(HelperTunnel, HelperKilledWhileConnectedStartsCleanlyTheNextTime)
{
    firewall(true, kRuleNames.mid(0, 2));
    startTunnel();
    ASSERT_EQ(tunnelRules(), 1);
    ASSERT_TRUE(tableListing().contains(QStringLiteral("203.0.113.1")));
    ::kill(static_cast<pid_t>(m_helper.processId()), SIGKILL);
    ASSERT_TRUE(m_helper.waitForFinished(10000));
    // Its policy rule and the system-wide setting outlive it; the adapter
    // goes with its daemon.
    ASSERT_EQ(tunnelRules(), 1);
    ASSERT_EQ(srcValidMark(), QStringLiteral("1"));

    startHelper();
    EXPECT_EQ(srcValidMark(), QStringLiteral("0"));
    // The kill switch holds; the dead tunnel's transport exception is gone.
    EXPECT_TRUE(tableListing().contains(QStringLiteral("Talvik-KillSwitch")));
    EXPECT_FALSE(tableListing().contains(QStringLiteral("203.0.113.1"))) << tableListing().toStdString();
    m_events.clear();
    startTunnel();
    EXPECT_EQ(m_events.filter(QStringLiteral("no_connection")), QStringList {}) << m_events.join(u' ').toStdString();
    EXPECT_TRUE(ping(kTunnelHost));
    EXPECT_EQ(tunnelRules(), 1);
}

TEST_F(HelperTunnel, KilledDaemonIsReportedAsLost)
{
    startTunnel();
    const pid_t daemon = tunnelDaemon();
    ASSERT_GT(daemon, 0);

    m_events.clear();
    ::kill(daemon, SIGKILL);
    ASSERT_TRUE(spinUntil([this] { return m_events.contains(QStringLiteral("disconnected")); }));
    EXPECT_EQ(call(QStringLiteral("stage")), QStringLiteral("disconnected"));
    EXPECT_FALSE(inClient({QStringLiteral("ip"), QStringLiteral("rule")}).output.contains(QStringLiteral("21590")));
}

// Two desktop users share the helper: the tunnel is the one's who started it.
TEST_F(HelperTunnel, AnotherUserCanNeitherStopNorReplaceTheTunnel)
{
    constexpr uid_t kAlice = 4242;
    constexpr uid_t kBob = 4343;
    constexpr gid_t kGroup = 4242; // the socket's group, both users' group
    m_helper.terminate();
    ASSERT_TRUE(m_helper.waitForFinished(10000));
    startHelper(QStringLiteral("report"), QStringLiteral("/dev/null"),
                {QStringLiteral("--allow-uid"), QString::number(kAlice), QStringLiteral("--allow-uid"),
                 QString::number(kBob), QStringLiteral("--socket-group"), QString::number(kGroup)});
    const auto as = [this](uid_t uid, const QString &method, const QJsonObject &arguments = {}) {
        return answerAsUser(uid, kGroup, m_socketPath, method, arguments);
    };
    const QJsonObject start {{QStringLiteral("wgQuickConfig"), config()}};
    const QJsonObject killSwitch {{QStringLiteral("rules"), QStringLiteral("Talvik-KillSwitch")}};
    const QJsonObject noRules {{QStringLiteral("rules"), QString()}};
    const QString refused = QStringLiteral("the tunnel belongs to another user");

    ASSERT_EQ(as(kAlice, QStringLiteral("start"), start), QStringLiteral("ok"));
    EXPECT_EQ(as(kBob, QStringLiteral("stop")), refused);
    EXPECT_EQ(as(kBob, QStringLiteral("start"), start), refused);
    EXPECT_EQ(as(kBob, QStringLiteral("firewall.set"), killSwitch), refused);
    EXPECT_EQ(as(kBob, QStringLiteral("stage")), QStringLiteral("ok"));
    EXPECT_TRUE(ping(kTunnelHost));
    EXPECT_FALSE(inClient({QStringLiteral("nft"), QStringLiteral("list"), QStringLiteral("tables")})
                     .output.contains(QStringLiteral("talvik")));

    // Alice's client, restarted, stops it; then Bob may start his.
    EXPECT_EQ(as(kAlice, QStringLiteral("stop")), QStringLiteral("ok"));
    EXPECT_EQ(as(kBob, QStringLiteral("start"), start), QStringLiteral("ok"));
    EXPECT_EQ(as(kAlice, QStringLiteral("stop")), refused);
    EXPECT_TRUE(ping(kTunnelHost));

    // Root stops anyone's tunnel; Bob's is gone and so is his claim.
    call(QStringLiteral("stop"));
    EXPECT_EQ(call(QStringLiteral("stage")), QStringLiteral("disconnected"));
    EXPECT_EQ(as(kAlice, QStringLiteral("firewall.set"), killSwitch), QStringLiteral("ok"));
    EXPECT_EQ(as(kAlice, QStringLiteral("firewall.set"), noRules), QStringLiteral("ok"));
}

TEST_F(HelperTunnel, KillSwitchAndLeakProtectionLetOnlyTheTunnelOut)
{
    startTunnel();
    ASSERT_TRUE(ping(kPeerLink)); // the neighbour is reached outside the tunnel

    firewall(true, kRuleNames.mid(0, 4));
    EXPECT_TRUE(ping(kTunnelHost));
    EXPECT_FALSE(ping(kPeerLink));
    // The tunnel's own packets passed by their mark, the neighbour's were dropped.
    EXPECT_GT(counter(QStringLiteral("meta mark 0x00005456")), 0);
    EXPECT_GT(counter(QStringLiteral("drop comment \"Talvik-KillSwitch\"")), 0);

    // Leak protection alone: port 53 only to the four resolvers, also
    // through the tunnel.
    firewall(false, kRuleNames.mid(0, 4));
    firewall(true, kRuleNames.mid(4));
    EXPECT_TRUE(ping(kPeerLink));
    EXPECT_FALSE(sendDns(kPeerLink));
    EXPECT_FALSE(sendDns(kTunnelHost));
    EXPECT_TRUE(sendDns(QStringLiteral("1.1.1.1")));

    // Both, then everything deleted: no table is left behind.
    firewall(true, kRuleNames.mid(0, 4));
    EXPECT_TRUE(ping(kTunnelHost));
    EXPECT_FALSE(sendDns(kPeerLink));
    firewall(false, kRuleNames);
    const RunResult tables = inClient({QStringLiteral("nft"), QStringLiteral("list"), QStringLiteral("tables")});
    EXPECT_EQ(tables.exitCode, 0);
    EXPECT_FALSE(tables.output.contains(QStringLiteral("talvik"))) << tables.output.toStdString();
    EXPECT_TRUE(ping(kPeerLink));
}

TEST_F(HelperTunnel, StopAndLossTakeTheTransportExceptionAway)
{
    firewall(true, kRuleNames.mid(0, 1));
    startTunnel();
    ASSERT_TRUE(tableListing().contains(QStringLiteral("203.0.113.1"))) << tableListing().toStdString();

    call(QStringLiteral("stop"));
    EXPECT_FALSE(tableListing().contains(QStringLiteral("203.0.113.1"))) << tableListing().toStdString();
    EXPECT_TRUE(tableListing().contains(QStringLiteral("Talvik-KillSwitch")));

    m_events.clear();
    startTunnel();
    ASSERT_TRUE(tableListing().contains(QStringLiteral("203.0.113.1")));
    const pid_t daemon = tunnelDaemon();
    ASSERT_GT(daemon, 0);
    m_events.clear();
    ::kill(daemon, SIGKILL);
    ASSERT_TRUE(spinUntil([this] { return m_events.contains(QStringLiteral("disconnected")); }));
    EXPECT_FALSE(tableListing().contains(QStringLiteral("203.0.113.1"))) << tableListing().toStdString();
}

TEST_F(HelperTunnel, RefusedStartLeavesTheRunningTunnelAlone)
{
    startTunnel();
    m_events.clear();
    QString refused = config();
    refused.replace(QStringLiteral("MTU = 1380"), QStringLiteral("PostUp = true"));
    EXPECT_THROW(call(QStringLiteral("start"), {{QStringLiteral("wgQuickConfig"), refused}}), TunnelPluginError);
    // Events come before their answer: none was sent.
    EXPECT_EQ(m_events, QStringList {});
    EXPECT_EQ(call(QStringLiteral("stage")), QStringLiteral("connected"));
    EXPECT_TRUE(ping(kTunnelHost));

    // The loss check still watches the tunnel.
    const RunResult deleted = inClient({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("del"), QStringLiteral("Talvik0")});
    ASSERT_EQ(deleted.exitCode, 0) << deleted.output.toStdString();
    EXPECT_TRUE(spinUntil([this] { return m_events.contains(QStringLiteral("disconnected")); }))
        << m_events.join(u' ').toStdString();
}

TEST_F(HelperTunnel, KillSwitchLetsOutOnlyExclusionsRoutedOutsideTheTunnel)
{
    const QString exclude = QStringLiteral("10.99.0.0/24");
    // No tunnel: every packet leaves outside one, the exclusion included.
    EXPECT_EQ(firewall(true, kRuleNames.mid(0, 2), exclude), QString());
    EXPECT_TRUE(ping(kPeerLink));
    EXPECT_FALSE(ping(QStringLiteral("203.0.113.1")));

    // A full tunnel carries the excluded network: it is dropped at once.
    startTunnel();
    EXPECT_TRUE(ping(kTunnelHost));
    EXPECT_FALSE(ping(kPeerLink));
    EXPECT_TRUE(firewall(true, {}, exclude).contains(QStringLiteral("1 of 1 excluded networks overlap")));
    call(QStringLiteral("stop"));

    // A split tunnel beside it: routing sends the network outside, the kill
    // switch lets it out, and nothing else.
    m_events.clear();
    startTunnel(kEndpointV4, QStringLiteral("198.51.100.0/24"));
    EXPECT_TRUE(ping(kTunnelHost));
    EXPECT_TRUE(ping(kPeerLink));
    EXPECT_FALSE(ping(QStringLiteral("203.0.113.1")));
    firewall(true, {});
    EXPECT_FALSE(ping(kPeerLink));
}

TEST_F(HelperTunnel, UnderTheKillSwitchOnlyTheOwnerReachesTheBackend)
{
    const QString conf = kWorkDir + QStringLiteral("/helper.conf");
    QFile file(conf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("backend_address = 10.99.0.1\nbackend_resolver = 10.99.0.1\n");
    file.close();
    restartHelper(QStringLiteral("report"), conf);
    // The rules are set by root: root owns them.
    firewall(true, kRuleNames);

    EXPECT_TRUE(passes(QStringLiteral("tcp"), kPeerLink, 443));
    EXPECT_TRUE(passes(QStringLiteral("udp"), kPeerLink, 53)) << "before leak protection";
    EXPECT_TRUE(passes(QStringLiteral("tcp"), kPeerLink, 53));
    EXPECT_FALSE(passes(QStringLiteral("tcp"), kPeerLink, 80));
    EXPECT_FALSE(passes(QStringLiteral("udp"), kPeerLink, 443));
    EXPECT_FALSE(passes(QStringLiteral("udp"), QStringLiteral("203.0.113.1"), 53));
    EXPECT_FALSE(passes(QStringLiteral("tcp"), kPeerLink, 443, true)) << "another user";
    EXPECT_FALSE(passes(QStringLiteral("udp"), kPeerLink, 53, true)) << "another user";

    // Without the kill switch the exception goes with it.
    firewall(false, kRuleNames.mid(0, 1));
    EXPECT_FALSE(tableListing().contains(QStringLiteral("meta skuid"))) << tableListing().toStdString();
}

// As in the test bed: the machine's own network is public and holds the
// default gateway. It goes through the tunnel; the tunnel itself still works,
// as the endpoint is routed around it by its own throw route and the mark.
TEST_F(HelperTunnel, PublicOnLinkNetworkGoesThroughTheTunnel)
{
    for (const QStringList &command :
         {QStringList {"-n", kPeerNs, "address", "add", "192.0.2.1/24", "dev", "veth0"},
          QStringList {"-n", kClientNs, "address", "add", "192.0.2.2/24", "dev", "veth0"},
          QStringList {"-n", kClientNs, "route", "replace", "default", "via", "192.0.2.1"}}) {
        const RunResult result = run(QStringLiteral("ip"), command);
        ASSERT_EQ(result.exitCode, 0) << command.join(u' ').toStdString() << result.output.toStdString();
    }
    startTunnel();
    EXPECT_TRUE(ping(kTunnelHost));
    const auto routeTo = [](const QString &address) {
        return inClient({QStringLiteral("ip"), QStringLiteral("route"), QStringLiteral("get"), address}).output;
    };
    EXPECT_TRUE(routeTo(QStringLiteral("192.0.2.1")).contains(QStringLiteral("dev Talvik0")))
        << routeTo(QStringLiteral("192.0.2.1")).toStdString();
    EXPECT_TRUE(routeTo(kPeerLink).contains(QStringLiteral("dev veth0"))) << routeTo(kPeerLink).toStdString();
}

TEST_F(HelperTunnel, WithoutAResolverManagerDnsLeavesOnlyThroughTheTunnel)
{
    for (const char *manager : {"resolvectl", "resolvconf"}) {
        if (!QStandardPaths::findExecutable(QLatin1String(manager)).isEmpty())
            GTEST_SKIP() << manager << " is installed: the helper would change this machine's resolver";
    }
    restartHelper(QStringLiteral("auto"));
    startTunnel(); // DNS = 1.1.1.1, 8.8.8.8
    EXPECT_FALSE(sendDns(kPeerLink));
    EXPECT_TRUE(sendDns(QStringLiteral("1.1.1.1")));
    EXPECT_TRUE(sendDns(kTunnelHost)); // through the tunnel
    EXPECT_TRUE(ping(kPeerLink)); // only DNS is held

    call(QStringLiteral("stop"));
    EXPECT_TRUE(sendDns(kPeerLink));
    EXPECT_FALSE(inClient({QStringLiteral("nft"), QStringLiteral("list"), QStringLiteral("tables")})
                     .output.contains(QStringLiteral("talvik")));
}

} // namespace
} // namespace talvik::helper
