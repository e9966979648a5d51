// The helper's socket server and the client's plug-in, talking for real over
// a Unix socket in a temporary directory. The helper's programs are recorded,
// not run, so nothing here needs root or touches the network.

#include "firewall.h"
#include "platform/linux/helper_firewall.h"
#include "platform/linux/helper_tunnel_plugin.h"
#include "platform/linux/sysfs_adapter_stats.h"
#include "recording_routing.h"
#include "recording_runner.h"
#include "server.h"
#include "tunnel.h"
#include "wait_for.h" // explicit talvik::test::waitFor: ADL would also find QCoro::waitFor

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace talvik::helper {
namespace {


// The two keys fill the configuration texts of the tests below. The private one is also the text
// searched for in answers and logs, and its closing "=" matters there, because a configuration
// line without a separator of its own is split at that character.
const QString kPrivateKey = QStringLiteral("yAup8SN+mJEFao15oed8vzBId+xv2aVTQvLJtJ7mBbs=");
const QString kPublicKey = QStringLiteral("xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=");

// Turns the event loop until the condition holds or 5 seconds have passed. The condition runs once
// more for the return value, so one that reads or writes a socket must still be true, and
// harmless, when it is repeated right after its first success.
bool spinUntil(const std::function<bool()> &condition)
{
    // The helper, the plug-in and the raw sockets share this one thread. Nothing answers unless
    // events are processed here, so a plain sleep would stop the very thing being waited for.
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked again instead of returning true, so that a condition met during the last turn before
    // the deadline still counts.
    return condition();
}

// Takes the task by value, since waiting for it consumes it, and turns a refusal into text that a
// test can compare. An exception other than TunnelPluginError passes through and fails the test.
std::string failureOf(QCoro::Task<std::optional<QString>> task)
{
    try {
        talvik::test::waitFor(std::move(task));
    } catch (const TunnelPluginError &error) {
        return error.what();
    }
    // Stands for success and can't be mistaken for a plug-in message in the comparisons, which
    // expect "<method> failed: ..." or a part of such a text.
    return "(no failure)";
}

// A request travels from m_client over the socket to m_server, which hands it to m_tunnel or
// m_firewall; these leave their work in m_runner and m_routing, where the tests read it. Stage
// changes travel the other way, from the tunnel's signal through the server to the client, and end
// in m_events. Tests that need other limits or permissions call startHelper again on the same
// path.
class HelperSocket : public ::testing::Test {
protected:
    // Root and the test's own user are allowed, so the tests pass the permission check whether
    // they are run as root or not, until one restarts the helper with another set.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("helper.sock"));
        startHelper({0, static_cast<uint>(getuid())});
        m_client = std::make_unique<talvik::HelperTunnelPlugin>(m_path);
        // Short enough for the test that restarts the helper: many attempts fit into the 5 seconds
        // of spinUntil.
        m_client->setReconnectInterval(std::chrono::milliseconds(50));
        // Codes pile up here in order of arrival. A test that waits for an event after a restart
        // must clear the list first, or an old entry satisfies it.
        QObject::connect(m_client.get(), &TunnelPlugin::stageEvent, [this](const QString &code) { m_events.append(code); });
    }

    // With an allowed group, the socket is the test's own group's, so that
    // the refusal, not the file's mode, decides.
    void startHelper(QSet<uint> allowed, std::optional<uint> allowedGroup = std::nullopt)
    {
        // The old server goes first, because it was given the tunnel and the firewall, and the
        // firewall was given the tunnel. Resetting before building also gives up the path, so that
        // the new server doesn't meet the old one there. The two recorders are kept, so commands
        // from before a restart stay in their lists.
        m_server.reset();
        m_firewall.reset();
        m_tunnel.reset();
        HelperOptions options;
        options.socketPath = m_path;
        options.allowedUids = std::move(allowed);
        options.allowedGroup = allowedGroup;
        // A process may hand its file to its own group without being root, so this works for an
        // ordinary test user too.
        if (allowedGroup)
            options.socketGroup = static_cast<uint>(getgid());
        TunnelOptions tunnelOptions;
        tunnelOptions.dns = DnsMode::Report;
        // The tunnel and the firewall share the same two recorders, so "nothing ran" can be
        // checked in one place for both.
        m_tunnel = std::make_unique<Tunnel>(m_runner, m_routing, tunnelOptions);
        m_firewall = std::make_unique<Firewall>(m_runner, m_routing, *m_tunnel);
        m_server = std::make_unique<Server>(options, *m_tunnel, *m_firewall);
        // Connections accepted while a test acts as another user are that
        // user's; the others are the test's own.
        m_server->setPeerIdentity([this](qintptr descriptor) {
            // The optional is tested for being set, not for its value, so acting as uid 0 works.
            // It is read at the time of the call, which lets a test change users without
            // restarting the helper.
            return m_actingUid ? m_actingUid : peerUid(descriptor);
        });
        m_server->listen();
    }

    // firewall.set with its arguments as the client sends them.
    std::optional<QString> setRules(const QString &rules, const QString &exclude = {})
    {
        // A null `exclude` leaves the argument out altogether, while an empty one that is not null
        // would be sent. `rules` is sent even when empty, because leaving it out is an error and
        // an empty text means no rules.
        QMap<QString, QString> arguments {{QStringLiteral("rules"), rules}};
        if (!exclude.isNull())
            arguments.insert(QStringLiteral("exclude"), exclude);
        // A refusal leaves here as an exception, so a test that calls setRules without catching
        // fails when the helper says no.
        return talvik::test::waitFor(m_client->request(QStringLiteral("firewall.set"), arguments));
    }

    // The index counts the "nft -f" runs among the recorded commands and skips other programs:
    // with one other command between two loads, the second load is still index 1.
    QByteArray nftInput(qsizetype index) const
    {
        QList<QByteArray> inputs;
        for (const Command &command : m_runner.commands) {
            if (command.program == QLatin1String("nft") && command.arguments.first() == QLatin1String("-f"))
                inputs.append(command.input);
        }
        // An index past the end gives an empty text. Checks that something is contained then fail,
        // but checks that something is absent pass, so these need another check that the run took
        // place.
        return inputs.value(index);
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // server goes before the firewall and the tunnel, those before the recorders they use, and the
    // directory with the socket last.
    QTemporaryDir m_dir;
    QString m_path;
    test::RecordingRunner m_runner;
    test::RecordingRouting m_routing;
    std::unique_ptr<Tunnel> m_tunnel;
    std::unique_ptr<Firewall> m_firewall;
    std::unique_ptr<Server> m_server;
    std::unique_ptr<talvik::HelperTunnelPlugin> m_client;
    QStringList m_events;
    // While set, new connections count as this user's. It has to stay set until the helper has
    // accepted the connection, which happens in a later turn of the event loop and not at connect.
    std::optional<uint> m_actingUid;
};

// Each of the three sets loads one nft input, so indexes 0, 1 and 2 below belong to the three
// calls in order.
TEST_F(HelperSocket, FirewallSetReplacesTheWholeTableForItsCaller)
{
    setRules(QStringLiteral("Talvik-KillSwitch,Talvik-AllowVPN"), QStringLiteral("192.168.7.0/24"));
    EXPECT_TRUE(nftInput(0).contains("oifname \"Talvik0\" counter accept comment \"Talvik-AllowVPN\""));
    EXPECT_TRUE(nftInput(0).contains("counter drop comment \"Talvik-KillSwitch\""));
    // No tunnel runs: routing sends the excluded network outside.
    EXPECT_TRUE(nftInput(0).contains("ip daddr 192.168.7.0/24 counter accept comment \"Talvik-KillSwitch\""));
    // No acting user is set, so the owner is the uid behind the real socket, the test's own.
    EXPECT_EQ(m_firewall->owner(), static_cast<uint>(getuid()));

    // The next set replaces it all: what is not named goes.
    setRules(QStringLiteral("Talvik-AllowDHCP"));
    // An absent second input would also pass these two checks; the exact comparison at index 2
    // further down shows that the second load took place.
    EXPECT_FALSE(nftInput(1).contains("Talvik-KillSwitch"));
    EXPECT_FALSE(nftInput(1).contains("192.168.7.0/24"));

    // Nothing in force: the table itself is dropped.
    setRules(QString(""));
    // The first line creates the table if it is missing, since nft fails on deleting a table that
    // doesn't exist. The pair therefore works from either state.
    EXPECT_EQ(nftInput(2), QByteArray("table inet talvik\ndelete table inet talvik\n"));
    EXPECT_TRUE(m_firewall->active().isEmpty());
}

TEST_F(HelperSocket, ErrorAnswersBecomePluginErrors)
{
    // A known set is put in force first, so that the refusals below have something they could
    // wrongly replace.
    setRules(QStringLiteral("Talvik-AllowVPN"));
    const qsizetype runs = m_runner.commands.size();
    // One known name next to an unknown one refuses the whole set. Exclude entries are counted
    // from 1 in the message, so "::/0", the first and only one, is entry 1. Leaving out "rules" is
    // an error even if "exclude" is well formed.
    const QList<std::pair<QMap<QString, QString>, std::string>> refusals {
        {{{QStringLiteral("rules"), QStringLiteral("Talvik-KillSwitch,Talvik-Everything")}},
         "firewall.set failed: unknown firewall rule"},
        {{{QStringLiteral("rules"), QStringLiteral("Talvik-KillSwitch")}, {QStringLiteral("exclude"), QStringLiteral("::/0")}},
         "firewall.set failed: exclude entry 1 is a whole address family"},
        {{{QStringLiteral("exclude"), QStringLiteral("10.0.0.0/8")}}, "firewall.set failed: firewall.set needs \"rules\""},
    };
    // The whole message is compared, including the method name put in front of the helper's own
    // text.
    for (const auto &[arguments, error] : refusals)
        EXPECT_EQ(failureOf(m_client->request(QStringLiteral("firewall.set"), arguments)), error);
    // Refused before anything ran: the rules in force stay.
    EXPECT_EQ(m_runner.commands.size(), runs);
    EXPECT_EQ(m_firewall->active(), QSet<QString> {QStringLiteral("Talvik-AllowVPN")});

    // From here on each run of nft fails with this text on stderr. The request is well formed, so
    // it gets past the checks above and fails while it is being carried out.
    m_runner.failing.insert(QStringLiteral("nft"), "Error: Could not process rule: Operation not permitted");
    const std::string refused = failureOf(m_client->request(QStringLiteral("firewall.set"),
                                                            {{QStringLiteral("rules"), QStringLiteral("Talvik-AllowDHCP")}}));
    // The program's own words have to reach the caller; the text around them is left open.
    EXPECT_NE(refused.find("Operation not permitted"), std::string::npos) << refused;
    // The set counts as active only once nft has taken it. Recording Talvik-AllowDHCP before the
    // run would make the helper report rules that are not in the kernel.
    EXPECT_EQ(m_firewall->active(), QSet<QString> {QStringLiteral("Talvik-AllowVPN")});

    // Rules are changed as whole sets, so there is no method for adding a single one.
    EXPECT_EQ(failureOf(m_client->request(QStringLiteral("firewall.add"), {{QStringLiteral("rule"), QStringLiteral("Talvik-AllowVPN")}})),
              "firewall.add failed: unknown method");
    EXPECT_EQ(failureOf(m_client->request(QStringLiteral("reboot"), {})), "reboot failed: unknown method");
    EXPECT_EQ(failureOf(m_client->request(QStringLiteral("initialize"),
                                          {{QStringLiteral("localizedDescription"), QStringLiteral("eth0")}})),
              "initialize failed: the adapter is named Talvik0");
}

TEST_F(HelperSocket, RefusedConfigurationRunsNothingAndReportsNoConnection)
{
    EXPECT_EQ(talvik::test::waitFor(m_client->request(QStringLiteral("stage"), {})), QStringLiteral("disconnected"));
    const QString config = QStringLiteral("[Interface]\nPrivateKey = %1\nAddress = 10.0.0.2/32\n"
                                          "PostUp = iptables -F\n[Peer]\nPublicKey = %2\n"
                                          "AllowedIPs = 0.0.0.0/0\nEndpoint = 203.0.113.1:51820\n")
                               .arg(kPrivateKey, kPublicKey);
    const std::string message = failureOf(m_client->request(
        QStringLiteral("start"), {{QStringLiteral("serverAddress"), QStringLiteral("203.0.113.1")},
                                  {QStringLiteral("wgQuickConfig"), config},
                                  {QStringLiteral("providerBundleIdentifier"), QStringLiteral("x")}}));
    EXPECT_EQ(message, "start failed: configuration line 4: key PostUp is not allowed");
    // The tunnel must read the configuration to its end before it acts. Neither a program nor a
    // route change may come from the lines ahead of the refused one.
    EXPECT_TRUE(m_runner.commands.isEmpty());
    EXPECT_TRUE(m_routing.batches.isEmpty());
    // The event is a message of its own beside the answer, so it may not have arrived yet when the
    // request has already failed.
    ASSERT_TRUE(spinUntil([this] { return !m_events.isEmpty(); }));
    // The list is compared as a whole: one failed start gives one event, without a "connecting"
    // before it.
    EXPECT_EQ(m_events, QStringList {QStringLiteral("no_connection")});
    // The failed start stays visible as the stage, and does not fall back to the "disconnected"
    // seen at the beginning.
    EXPECT_EQ(talvik::test::waitFor(m_client->request(QStringLiteral("stage"), {})), QStringLiteral("no_connection"));
}

TEST_F(HelperSocket, CallerWithoutPermissionIsRefused)
{
    // Uid 0 is missing from this set as well, so the refusal also comes when the tests are run as
    // root.
    startHelper({4242});
    const std::string message = failureOf(m_client->request(QStringLiteral("stage"), {}));
    EXPECT_NE(message.find(QStringLiteral("uid %1 is not allowed").arg(getuid()).toStdString()), std::string::npos)
        << message;
    EXPECT_TRUE(m_runner.commands.isEmpty());
    EXPECT_TRUE(m_routing.batches.isEmpty());
}

TEST_F(HelperSocket, MembersOfTheAllowedGroupAreServed)
{
    // With no uid allowed, the group alone decides whether a round is served.
    struct Case {
        const char *name;
        uint group;
        bool served;
    };
    const Case cases[] = {
        {"the caller's primary group", static_cast<uint>(getgid()), true},
        {"a group the caller is not in", 65534, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No uid is allowed by itself, not even root's.
        startHelper({}, c.group);
        // A client of its own for the round makes its connection to the helper just started, not
        // to the one of the round before.
        talvik::HelperTunnelPlugin client(m_path);
        const std::string message = failureOf(client.request(QStringLiteral("stage"), {}));
        if (c.served)
            EXPECT_EQ(message, "(no failure)");
        else
            EXPECT_NE(message.find("is not allowed"), std::string::npos) << message;
    }
}

TEST_F(HelperSocket, MissingHelperFailsClearlyAndARestartedOneIsFoundAgain)
{
    // Connected and told that the tunnel is up.
    EXPECT_EQ(talvik::test::waitFor(m_client->request(QStringLiteral("stage"), {})), QStringLiteral("disconnected"));
    // Emitting the signal by hand drives the broadcast without running a tunnel. The tunnel's own
    // stage doesn't change with it, which is why the last request of this test is still answered
    // with "disconnected".
    emit m_tunnel->stageChanged(QStringLiteral("connected"), QString());
    ASSERT_TRUE(spinUntil([this] { return m_events.contains(QStringLiteral("connected")); }));

    // The helper goes: its tunnel is reported lost, and requests fail clearly.
    m_server.reset();
    ASSERT_TRUE(spinUntil([this] { return m_events.contains(QStringLiteral("disconnected")); }));
    const std::string message = failureOf(m_client->request(QStringLiteral("stage"), {}));
    EXPECT_NE(message.find("the tunnel helper is not running"), std::string::npos) << message;

    // Back again: the plug-in reconnects by itself and receives events again.
    startHelper({0, static_cast<uint>(getuid())});
    // Cleared after the restart, because "connected" and "disconnected" from the first half would
    // end the next wait at once.
    m_events.clear();
    // The signal is sent again on each turn, since an event sent before the plug-in has
    // reconnected and subscribed reaches nobody.
    ASSERT_TRUE(spinUntil([this] {
        emit m_tunnel->stageChanged(QStringLiteral("connecting"), QString());
        return !m_events.isEmpty();
    }));
    EXPECT_EQ(m_events.first(), QStringLiteral("connecting"));
    EXPECT_EQ(talvik::test::waitFor(m_client->request(QStringLiteral("stage"), {})), QStringLiteral("disconnected"));
}

// Builds one request as one line. Compact JSON has no line breaks and escapes those inside texts,
// so the newline added here is the only one and marks the end. The id may repeat from request to
// request where a test counts answers instead of matching them.
QByteArray requestLine(const QString &method, const QJsonObject &arguments = {}, int id = 1)
{
    const QJsonObject object {{QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("args"), arguments}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// Requests written by hand, for what the plug-in never sends.
QJsonObject rawAnswer(const QString &path, const QByteArray &line)
{
    // The socket lives for this call only, so each call is a new connection, closed on return.
    QLocalSocket socket;
    socket.connectToServer(path);
    // This works although the helper runs on the same thread: the kernel completes the connection
    // as soon as it is queued, before the helper has accepted it.
    EXPECT_TRUE(socket.waitForConnected(2000));
    socket.write(line);
    socket.flush();
    QByteArray received;
    // Also stops when the helper closes the connection, so a refusal without an answer doesn't
    // cost the full 5 seconds.
    spinUntil([&] {
        received += socket.readAll();
        return received.contains('\n') || socket.state() == QLocalSocket::UnconnectedState;
    });
    // Only the first line is parsed. If nothing came, the object is empty, and the callers' checks
    // of "ok" and "error" fail on it.
    return QJsonDocument::fromJson(received.left(received.indexOf('\n'))).object();
}

TEST_F(HelperSocket, MalformedRequestsGetErrorAnswers)
{
    // The last case has no newline: 70 KiB is 71680 bytes, past the limit of 65536, and the helper
    // has to answer without waiting for the end of the line. The others are complete lines, each
    // with one thing wrong.
    const QList<std::pair<QByteArray, QString>> cases {
        {"not json\n", QStringLiteral("request is not a JSON object")},
        {"{\"method\":\"stage\"}\n", QStringLiteral("request needs an integer \"id\"")},
        {"{\"id\":1.5,\"method\":\"stage\"}\n", QStringLiteral("request needs an integer \"id\"")},
        {"{\"id\":3}\n", QStringLiteral("request needs a \"method\"")},
        {"{\"id\":4,\"method\":\"start\",\"args\":{\"wgQuickConfig\":7}}\n", QStringLiteral("every argument must be text")},
        {"{\"id\":5,\"method\":\"start\",\"args\":[]}\n", QStringLiteral("\"args\" must be an object")},
        {QByteArray(70 * 1024, 'x'), QStringLiteral("request larger than 64 KiB")},
    };
    for (const auto &[line, error] : cases) {
        const QJsonObject answer = rawAnswer(m_path, line);
        // Compared with a JSON false and not read with toBool(), which would also give false if
        // "ok" were missing. The text shown on failure is cut to 60 bytes because of the 70 KiB
        // case.
        EXPECT_EQ(answer.value(QStringLiteral("ok")), QJsonValue(false)) << line.left(60).toStdString();
        EXPECT_EQ(answer.value(QStringLiteral("error")).toString(), error) << line.left(60).toStdString();
    }
    EXPECT_TRUE(m_runner.commands.isEmpty());
    EXPECT_TRUE(m_routing.batches.isEmpty());
}

// Collects what the helper logs while it lives.
class LogCapture {
public:
    // The message handler is one for the whole process, so two captures must not overlap. Messages
    // are collected and not passed on, which keeps them out of the test output meanwhile.
    LogCapture() { s_lines.clear(); m_previous = qInstallMessageHandler(&LogCapture::collect); }
    // Puts the former handler back even when an ASSERT leaves the test early.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QString text() const { return s_lines.join(u'\n'); }
    QStringList lines() const { return s_lines; }

private:
    static void collect(QtMsgType, const QMessageLogContext &, const QString &message) { s_lines.append(message); }
    // Static because Qt takes a plain function pointer as handler, which can't carry an object.
    // The constructor clears it, so a capture doesn't start with lines from an earlier one.
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// The client's firewall puts a whole set in force through the helper; a
// helper that is not running is a failure the caller sees, never a silent
// skip (the rules the client believes in would not be there).
TEST_F(HelperSocket, TheClientsFirewallSetsRulesThroughTheHelper)
{
    const FirewallRuleSet killSwitch {{FirewallRule::KillSwitch, FirewallRule::AllowVpn}, {"192.168.1.0/24"}};
    // Taken down before the first set, so that the failure comes from the missing helper and not
    // from the rules.
    m_server.reset();
    talvik::HelperFirewall firewall(*m_client);
    EXPECT_THROW(talvik::test::waitFor(firewall.setRules(killSwitch)), FirewallError);

    startHelper({0, static_cast<uint>(getuid())});
    // The same firewall and client objects are used again: after the failure they need no
    // rebuilding once the helper is back.
    talvik::test::waitFor(firewall.setRules(killSwitch));
    EXPECT_EQ(m_firewall->active(),
              QSet<QString>({QStringLiteral("Talvik-KillSwitch"), QStringLiteral("Talvik-AllowVPN")}));
    // An empty rule set is a valid request of its own, meaning that nothing stays in force.
    talvik::test::waitFor(firewall.setRules({}));
    EXPECT_TRUE(m_firewall->active().isEmpty());
}

TEST_F(HelperSocket, NothingTheCallerSentIsEchoedOrLoggedUnlessItIsAKnownName)
{
    LogCapture log;
    // Every place a caller's text could come back: method, argument names,
    // rule and adapter names, and a configuration line without its
    // separator (the key's text up to its "=" reads as a key name).
    const QString key = kPrivateKey;
    const QString config = QStringLiteral("[Interface]\nPrivateKey %1\nAddress = 10.0.0.2/32\n[Peer]\nPublicKey = %2\n"
                                          "AllowedIPs = 0.0.0.0/0\nEndpoint = 203.0.113.1:51820\n")
                               .arg(key, kPublicKey);
    // Each line puts the key where a different check reads it, and each must be refused. The start
    // comes last, so that the tunnel's stage and detail afterwards are those of the refused
    // configuration.
    const QList<QByteArray> lines {
        requestLine(QStringLiteral("PrivateKey ") + key),
        requestLine(QStringLiteral("stage"), {{key, 1}}),
        requestLine(QStringLiteral("firewall.set"), {{QStringLiteral("rules"), key}}),
        requestLine(QStringLiteral("firewall.set"), {{QStringLiteral("rules"), QString()}, {QStringLiteral("exclude"), key}}),
        requestLine(QStringLiteral("initialize"), {{QStringLiteral("localizedDescription"), key}}),
        requestLine(QStringLiteral("start"), {{QStringLiteral("wgQuickConfig"), config}}),
    };
    QString answers;
    for (const QByteArray &line : lines) {
        const QJsonObject answer = rawAnswer(m_path, line);
        EXPECT_EQ(answer.value(QStringLiteral("ok")), QJsonValue(false)) << line.left(60).toStdString();
        answers += QString::fromUtf8(QJsonDocument(answer).toJson()) + u'\n';
    }
    // Shows that the start got as far as the tunnel. Without this, an empty stage detail would
    // make the search below pass for nothing.
    ASSERT_EQ(m_tunnel->stage(), QStringLiteral("no_connection"));
    const QString detail = m_tunnel->stageDetail(); // also the broadcast's detail
    // Looks for pieces as well as the whole key, in case a message is cut. The key has 44
    // characters, so the windows of 8 start at 0 to 36, which makes 37 searches in each text.
    for (const QString &seen : {answers, log.text(), detail}) {
        for (qsizetype start = 0; start + 8 <= key.size(); ++start)
            ASSERT_FALSE(seen.contains(key.mid(start, 8))) << seen.toStdString();
    }
    // A known method name may be logged. Finding it also shows that the capture worked, so the
    // absence of the key is not that of an empty log.
    EXPECT_TRUE(log.text().contains(QStringLiteral("request firewall.set"))) << log.text().toStdString();
}

TEST_F(HelperSocket, RefusedConnectionsAreFreedAtOnce)
{
    // The test's own uid is left out, so each of the five connections below is refused.
    startHelper({4242});
    for (int i = 0; i < 5; ++i) {
        const QJsonObject answer = rawAnswer(m_path, "{\"id\":1,\"method\":\"stage\"}\n");
        EXPECT_TRUE(answer.value(QStringLiteral("error")).toString().contains(QStringLiteral("is not allowed")));
    }
    // Nothing of them is left once the event loop has turned.
    EXPECT_TRUE(spinUntil([this] {
        // Objects given to deleteLater() are not deleted by processEvents() alone when no event
        // loop is running, as here, so their deletion is asked for explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The helper's ends of its connections are descendants of the server object, so counting
        // them shows what it still holds.
        return m_server->findChildren<QLocalSocket *>().isEmpty();
    }));
}

TEST_F(HelperSocket, EventReachesEverySubscriberWhenAWriteFailsOnTheWay)
{
    // Raw subscribers, one of which is gone before the event is written:
    // the write to it fails in the middle of the broadcast.
    // Enough of them that the connection table's buckets collide.
    constexpr int kSubscribers = 40;
    std::vector<std::unique_ptr<QLocalSocket>> subscribers;
    for (int i = 0; i < kSubscribers; ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(m_path);
        ASSERT_TRUE(socket->waitForConnected(2000));
        socket->write("{\"id\":1,\"method\":\"subscribe\"}\n");
        socket->flush();
        // Waiting for the answer makes sure the subscription is in place; an event sent earlier
        // would miss this subscriber.
        ASSERT_TRUE(spinUntil([&socket] { return socket->canReadLine(); }));
        // Throws the answer away, so that the count of lines further down starts at zero with the
        // events.
        socket->readAll();
        subscribers.push_back(std::move(socket));
    }
    // The even numbers go, 20 of the 40, so that lost subscribers and live ones are mixed.
    for (int i = 0; i < kSubscribers; i += 2)
        subscribers[i]->abort();
    // The helper has not yet seen them go: no event loop turn in between.
    emit m_tunnel->stageChanged(QStringLiteral("connecting"), QString());
    // The second event shows that those who stayed are still subscribed after the failed writes of
    // the first.
    emit m_tunnel->stageChanged(QStringLiteral("connected"), QString());
    // The odd numbers are the ones still connected. Each must get both events, one line for each.
    for (int i = 1; i < kSubscribers; i += 2) {
        QByteArray received;
        ASSERT_TRUE(spinUntil([&] {
            received += subscribers[i]->readAll();
            return received.count('\n') >= 2;
        })) << i << received.toStdString();
        EXPECT_TRUE(received.contains("\"code\":\"connected\"")) << received.toStdString();
    }
}

TEST_F(HelperSocket, SocketIsOwnedByTheHelperAndOpenToOneGroupAtMost)
{
    struct Case {
        const char *name;
        QSet<uint> allowed;
        std::optional<uint> group;
        bool needsRoot;
        std::optional<gid_t> expectedGroup; // nullopt: owner only
    };
    // Null if the system has no such user. The third case then expects a socket for its owner
    // only.
    const passwd *nobody = getpwnam("nobody");
    // Root is not counted as a user here: {0, 65534} leaves one user, whose primary group gets the
    // socket. With 4242 and 4343 there are two and no group to choose, so the mode stays 0600. A
    // configured group comes before both.
    const QList<Case> cases {
        {"root only", {0}, std::nullopt, false, std::nullopt},
        {"configured group", {0, 4242}, 4321, true, 4321},
        {"single user, its primary group", {0, 65534}, std::nullopt, true,
         nobody ? std::optional<gid_t>(nobody->pw_gid) : std::nullopt},
        {"several users, no group", {0, 4242, 4343}, std::nullopt, false, std::nullopt},
    };
    for (const Case &c : cases) {
        // Giving the socket to a group the process is not in needs root, so these cases are left
        // out for an ordinary user.
        if (c.needsRoot && geteuid() != 0)
            continue;
        HelperOptions options;
        options.socketPath = m_path;
        options.allowedUids = c.allowed;
        options.socketGroup = c.group;
        // The old server has to be gone before the new one is built for the same path.
        m_server.reset();
        m_server = std::make_unique<Server>(options, *m_tunnel, *m_firewall);
        m_server->listen();
        struct stat status {};
        // lstat looks at the entry itself, so a symlink in the socket's place would not be
        // followed to some other file.
        ASSERT_EQ(lstat(QFile::encodeName(m_path).constData(), &status), 0) << c.name;
        EXPECT_EQ(status.st_uid, geteuid()) << c.name;
        // The mask leaves out the file type, which st_mode holds too. Connecting to a Unix socket
        // needs write permission on Linux, so 0660 lets the group in and 0600 keeps it out.
        EXPECT_EQ(status.st_mode & 0777, c.expectedGroup ? 0660u : 0600u) << c.name;
        if (c.expectedGroup) {
            EXPECT_EQ(status.st_gid, *c.expectedGroup) << c.name;
        }
    }
}

TEST_F(HelperSocket, RefusesASocketDirectoryOthersCouldChange)
{
    // The fixture's own server is not needed here; each case builds one for a directory of its
    // own.
    m_server.reset();
    struct Case {
        const char *name;
        std::function<QString(const QString &)> prepare; // makes the directory, returns its path
        const char *refusal;
        bool needsRoot;
    };
    // Each case starts from a directory with mode 0755 and changes one thing, so the expected
    // refusal can be traced to that change.
    const QList<Case> cases {
        {"writable by all", [](const QString &dir) { chmod(QFile::encodeName(dir).constData(), 0777); return dir; },
         "is writable by others", false},
        {"writable by its group", [](const QString &dir) { chmod(QFile::encodeName(dir).constData(), 0770); return dir; },
         "is writable by others", false},
        {"a symlink", [](const QString &dir) {
             // The target keeps its mode of 0755, so it is the link itself that is refused and not
             // what it points to.
             const QString link = dir + QStringLiteral("-link");
             QFile::link(dir, link);
             return link;
         },
         "a symlink is refused", false},
        {"owned by another user", [](const QString &dir) {
             // chown warns when its result is ignored. If the change failed, the directory would
             // keep its owner and the case would fail on the missing refusal.
             [[maybe_unused]] const int changed = chown(QFile::encodeName(dir).constData(), 65534, 65534);
             return dir;
         },
         "is not owned by root", true},
    };
    for (const Case &c : cases) {
        if (c.needsRoot && geteuid() != 0)
            continue;
        // Each case gets its own directory, named after it: "writable by all" becomes
        // "writable-by-all".
        const QString dir = m_dir.filePath(QString::fromLatin1(c.name).replace(u' ', u'-'));
        ASSERT_TRUE(QDir().mkdir(dir)) << c.name;
        // mkdir's mode depends on the umask, so it is set outright; a group-writable start would
        // be refused for the wrong reason.
        chmod(QFile::encodeName(dir).constData(), 0755);
        HelperOptions options;
        options.socketPath = c.prepare(dir) + QStringLiteral("/helper.sock");
        // Built outside the try block: the refusal is expected from listen(), and an exception
        // from the constructor would fail the test.
        Server server(options, *m_tunnel, *m_firewall);
        try {
            server.listen();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const OptionsError &error) {
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << c.name << ": " << error.what();
        }
        // The check has to come before the socket is created. In the symlink case this looks into
        // the target directory, where a socket made through the link would appear.
        EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/helper.sock"))) << c.name;
    }
}

// The tunnel and the rules belong to the user who took them. Every request
// goes over a new connection, as from a client that was restarted.
TEST_F(HelperSocket, OnlyTheOwnerOrRootChangesTheTunnelAndTheRules)
{
    constexpr uint kAlice = 1001;
    constexpr uint kBob = 1002;
    // Both users are allowed, so the refusals below come from ownership and not from the
    // permission to connect.
    startHelper({0, static_cast<uint>(getuid()), kAlice, kBob});
    // Sends one request as the given user and gives back "ok" or the error text. The user stays
    // set until the answer is in, because the helper asks for the peer's identity while rawAnswer
    // turns the event loop.
    const auto answerAs = [this](uint uid, const QString &method, const QJsonObject &arguments = {}) {
        m_actingUid = uid;
        const QJsonObject answer = rawAnswer(m_path, requestLine(method, arguments));
        m_actingUid.reset();
        return answer.value(QStringLiteral("ok")).toBool() ? QStringLiteral("ok")
                                                           : answer.value(QStringLiteral("error")).toString();
    };
    // The whole set the caller asks for, by names ("" for none).
    const auto rules = [](const char *names) { return QJsonObject {{QStringLiteral("rules"), QLatin1String(names)}}; };
    const QString refused = QStringLiteral("the tunnel belongs to another user");
    // Refused before the configuration is even read; were it read, its
    // PostUp would be refused with another message.
    const QJsonObject start {{QStringLiteral("wgQuickConfig"), QStringLiteral("[Interface]\nPostUp = true\n")}};
    // Tries each method that changes something, including the empty rule set, which would
    // otherwise be a way to remove another user's rules. The count of commands shows that the
    // refusals came before anything ran.
    const auto everyChangeIsRefusedTo = [&](uint uid) {
        const qsizetype commands = m_runner.commands.size();
        EXPECT_EQ(answerAs(uid, QStringLiteral("stop")), refused);
        EXPECT_EQ(answerAs(uid, QStringLiteral("start"), start), refused);
        EXPECT_EQ(answerAs(uid, QStringLiteral("firewall.set"), rules("Talvik-AllowVPN")), refused);
        EXPECT_EQ(answerAs(uid, QStringLiteral("firewall.set"), rules("")), refused);
        EXPECT_EQ(m_runner.commands.size(), commands);
        // Reading is not changing.
        EXPECT_EQ(answerAs(uid, QStringLiteral("stage")), QStringLiteral("ok"));
        EXPECT_EQ(answerAs(uid, QStringLiteral("subscribe")), QStringLiteral("ok"));
    };

    // Alice's kill switch is hers, also from a new connection.
    ASSERT_EQ(answerAs(kAlice, QStringLiteral("firewall.set"), rules("Talvik-KillSwitch")), QStringLiteral("ok"));
    {
        // The checks sit in a shared lambda, so a failure would name the same line in each phase;
        // the trace says which phase it was.
        SCOPED_TRACE("Alice's rules in force");
        everyChangeIsRefusedTo(kBob);
    }
    EXPECT_EQ(answerAs(kAlice, QStringLiteral("firewall.set"), rules("Talvik-KillSwitch,Talvik-AllowVPN")),
              QStringLiteral("ok"));
    // Root may change them; they stay Alice's.
    EXPECT_EQ(answerAs(0, QStringLiteral("firewall.set"), rules("Talvik-KillSwitch")), QStringLiteral("ok"));
    EXPECT_EQ(answerAs(kBob, QStringLiteral("firewall.set"), rules("")), refused);

    // With her tunnel running, her last rule going frees nothing.
    emit m_tunnel->stageChanged(QStringLiteral("connected"), QString());
    // That this is accepted also shows that root's change did not make the rules root's, since
    // Alice would be refused here otherwise.
    EXPECT_EQ(answerAs(kAlice, QStringLiteral("firewall.set"), rules("")), QStringLiteral("ok"));
    // With no rules left, it is only the running tunnel that can keep Bob out in the next block.
    ASSERT_TRUE(m_firewall->active().isEmpty());
    {
        SCOPED_TRACE("Alice's tunnel running");
        everyChangeIsRefusedTo(kBob);
    }

    // The tunnel is lost and no rule is left: the helper is free again, and
    // Bob's rule makes it his.
    emit m_tunnel->stageChanged(QStringLiteral("disconnected"), QStringLiteral("the tunnel daemon is gone"));
    // Had either the tunnel or a rule still counted as Alice's, this would be refused. It also
    // makes Bob the owner for the next phase.
    EXPECT_EQ(answerAs(kBob, QStringLiteral("firewall.set"), rules("Talvik-AllowDHCP")), QStringLiteral("ok"));
    {
        SCOPED_TRACE("Bob's rules in force");
        everyChangeIsRefusedTo(kAlice);
    }
    // Root's start takes the tunnel, and Bob's rules with it.
    EXPECT_NE(answerAs(0, QStringLiteral("start"), start), refused);
    // Root's start failed on its configuration, and still the ownership has moved: Bob can no
    // longer clear the rules he set himself.
    EXPECT_EQ(answerAs(kBob, QStringLiteral("firewall.set"), rules("")), refused);
    EXPECT_EQ(answerAs(0, QStringLiteral("firewall.set"), rules("")), QStringLiteral("ok"));
    // Root's empty set left no rule, and no tunnel is running, so the helper is free and Alice's
    // stop is no longer refused.
    EXPECT_EQ(answerAs(kAlice, QStringLiteral("stop")), QStringLiteral("ok"));
}

// A caller made of plain system calls, which reads only when told to.
class RawCaller {
public:
    // The descriptor does not block, because the helper runs on the same thread: a blocking read
    // or write here would wait for an answer that can't be produced meanwhile.
    explicit RawCaller(const QString &path)
        : m_descriptor(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // Copies at most one byte less than the field holds. The structure starts out zeroed, so
        // the name stays terminated.
        std::memcpy(address.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof address.sun_path - 1));
        // A Unix socket connects at once or fails, also without blocking, so there is no later
        // moment to wait for. The result is kept for connected(), since a constructor can't use
        // ASSERT.
        m_connected = ::connect(m_descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~RawCaller() { close(m_descriptor); }
    // A copy would close the same descriptor a second time.
    RawCaller(const RawCaller &) = delete;
    RawCaller &operator=(const RawCaller &) = delete;

    bool connected() const { return m_connected; }
    // Writes what the kernel takes now of `data`; how much that was.
    qsizetype writeSome(const QByteArray &data)
    {
        // A full socket buffer takes a part of the data or nothing. Both are normal here, so an
        // error counts as 0 bytes and the caller offers the rest again later.
        const ssize_t written = ::write(m_descriptor, data.constData(), static_cast<size_t>(data.size()));
        return written > 0 ? written : 0;
    }
    // Appends what has arrived; false once the helper has closed the stream.
    bool readSome(QByteArray &into)
    {
        char chunk[65536];
        // Reads until the kernel has no more. Data that came before the end of the stream is
        // already in `into` when false is returned.
        for (;;) {
            const ssize_t got = ::read(m_descriptor, chunk, sizeof chunk);
            if (got == 0)
                return false;
            // EAGAIN means nothing more for now, so the stream is still open. Errors other than
            // these two count as closed.
            if (got < 0)
                return errno == EAGAIN || errno == EINTR;
            into.append(chunk, got);
        }
    }

private:
    int m_descriptor;
    bool m_connected = false;
};

// The helper's ends of its connections, the ones it has closed left out.
QList<QLocalSocket *> helperEnds(Server &server)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return server.findChildren<QLocalSocket *>();
}

// The helper's end of its only connection, or nullptr once it is gone.
QLocalSocket *helperEnd(Server &server)
{
    // More than one connection gives nullptr as well, so this fits only tests that hold a single
    // one and send nothing through m_client.
    const QList<QLocalSocket *> sockets = helperEnds(server);
    return sockets.size() == 1 ? sockets.first() : nullptr;
}

TEST_F(HelperSocket, AUserHoldsALimitedNumberOfConnections)
{
    constexpr uint kAlice = 1001;
    constexpr uint kBob = 1002;
    startHelper({0, static_cast<uint>(getuid()), kAlice, kBob});
    m_actingUid = kAlice;
    std::vector<std::unique_ptr<RawCaller>> callers;
    for (qsizetype i = 0; i < kMaxConnectionsPerUser; ++i)
        callers.push_back(std::make_unique<RawCaller>(m_path));
    // The identity is asked for when the helper accepts, so the test waits until it has taken them
    // all as Alice's before it tries one more or changes users.
    ASSERT_TRUE(spinUntil([this] { return helperEnds(*m_server).size() == kMaxConnectionsPerUser; }));
    const QByteArray stage = requestLine(QStringLiteral("stage"));
    EXPECT_EQ(rawAnswer(m_path, stage).value(QStringLiteral("error")).toString(),
              QStringLiteral("too many connections to the tunnel helper"));

    // Other users are counted apart.
    m_actingUid = kBob;
    EXPECT_EQ(rawAnswer(m_path, stage).value(QStringLiteral("ok")), QJsonValue(true));

    // Once one of hers is closed, she may connect again.
    m_actingUid = kAlice;
    callers.pop_back();
    // The caller's close is noticed by the helper in a later turn. Connecting before that would
    // still count against the full number.
    ASSERT_TRUE(spinUntil([this] { return helperEnds(*m_server).size() < kMaxConnectionsPerUser; }));
    EXPECT_EQ(rawAnswer(m_path, stage).value(QStringLiteral("ok")), QJsonValue(true));
    m_actingUid.reset();
}

// Writes as much of `pending` as the kernel takes and lets the helper run.
void feed(RawCaller &caller, QByteArray &pending)
{
    // What the kernel did not take stays in `pending` for the next call, so a request cut in the
    // middle is continued where it stopped.
    pending.remove(0, caller.writeSome(pending));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST_F(HelperSocket, ACallerThatDoesNotReadIsNotServedUntilItCatchesUp)
{
    // With an hour as the stall timeout, a paused caller can't be closed during the test, and what
    // is seen is the pause alone.
    OutputLimits limits;
    limits.pauseAbove = 64 * 1024;
    limits.stallTimeout = std::chrono::hours(1);
    m_server->setOutputLimits(limits);
    RawCaller caller(m_path);
    ASSERT_TRUE(caller.connected());
    // Their answers are several times the bound, their text well below the
    // point where a paused caller is closed.
    constexpr int kRequests = 8000;
    constexpr qint64 kLongestAnswer = 256;
    // A request is 36 bytes and its answer 43, so 8000 of them are 288,000 bytes in and 344,000
    // out, more than five times the bound of 65,536. The surplus is needed because the kernel's
    // buffers take a part of the answers before any are left unsent.
    QByteArray pending = requestLine(QStringLiteral("stage")).repeated(kRequests);

    // The helper answers until its unsent answers pass the bound, and no
    // further: they never grow far past it.
    qint64 mostUnsent = 0;
    // Ends once the requests are written and the bound has been passed. The largest value of all
    // turns is kept, because the check after the wait is about the peak and not the last value.
    ASSERT_TRUE(spinUntil([&] {
        feed(caller, pending);
        QLocalSocket *end = helperEnd(*m_server);
        mostUnsent = std::max(mostUnsent, end ? end->bytesToWrite() : 0);
        return pending.isEmpty() && mostUnsent > limits.pauseAbove;
    }));
    QLocalSocket *end = helperEnd(*m_server);
    ASSERT_NE(end, nullptr);
    const qint64 unsent = end->bytesToWrite();
    // The caller has read nothing, so further turns must not change the amount: more would mean
    // that requests are still being answered, less that something was sent.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(end->bytesToWrite(), unsent);
    // The answer that crosses the bound is still written, so the amount may go over it by one
    // answer. 256 leaves room above the 43 bytes of this one.
    EXPECT_LE(mostUnsent, limits.pauseAbove + kLongestAnswer);

    // Reading, the caller gets an answer to every request.
    QByteArray answers;
    // Reading drains the output, and the helper has to take up the waiting requests again by
    // itself; nothing more is sent to wake it.
    ASSERT_TRUE(spinUntil([&] {
        caller.readSome(answers);
        return answers.count('\n') >= kRequests;
    })) << answers.count('\n') << " of " << kRequests;
    // The wait ends at 8000 or more, so this is what would catch an answer given twice.
    EXPECT_EQ(answers.count('\n'), kRequests);
    EXPECT_TRUE(answers.endsWith("{\"id\":1,\"ok\":true,\"result\":\"disconnected\"}\n")) << answers.right(100).toStdString();
}

TEST_F(HelperSocket, ACallerThatStaysFullIsClosed)
{
    const QByteArray eightThousandRequests = requestLine(QStringLiteral("stage")).repeated(8000);
    struct Case {
        const char *name;
        std::chrono::milliseconds stallTimeout;
        bool events;   // events to a subscriber, else requests
        bool flood;    // requests without end, else 8000 of them
    };
    // The first two cases turn the timeout off with an hour, which leaves the size limit to close
    // the connection. In the third, the answers to 8000 requests fill the output past the pause,
    // and 50 ms without reading must be enough.
    const Case cases[] = {
        {"events past the hard bound", std::chrono::hours(1), true, false},
        {"requests past the hard bound while paused", std::chrono::hours(1), false, true},
        {"paused too long", std::chrono::milliseconds(50), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new helper for each case, so that neither connections nor limits are left from the one
        // before.
        startHelper({0, static_cast<uint>(getuid())});
        OutputLimits limits;
        limits.pauseAbove = 64 * 1024;
        limits.closeAbove = 256 * 1024;
        limits.stallTimeout = c.stallTimeout;
        m_server->setOutputLimits(limits);
        RawCaller caller(m_path);
        ASSERT_TRUE(caller.connected());
        QByteArray pending = requestLine(QStringLiteral("subscribe"));
        // Waits until the helper has accepted. The later wait for nullptr would otherwise be met
        // before the connection had begun.
        ASSERT_TRUE(spinUntil([&] {
            feed(caller, pending);
            return helperEnd(*m_server) != nullptr;
        }));

        // With 16 KiB in each event, 16 events reach the 256 KiB of closeAbove, on top of what the
        // kernel's buffers take.
        const QString detail(16 * 1024, u'x');
        pending = c.events ? QByteArray() : eightThousandRequests;
        EXPECT_TRUE(spinUntil([&] {
            if (c.events)
                emit m_tunnel->stageChanged(QStringLiteral("connected"), detail);
            // Refilled whenever it runs out, so the paused helper is offered input for as long as
            // it keeps the connection.
            if (c.flood && pending.isEmpty())
                pending = eightThousandRequests;
            feed(caller, pending);
            return helperEnd(*m_server) == nullptr;
        }));
        // What the kernel holds still arrives; then the stream ends.
        QByteArray received;
        // readSome turns false at the end of the stream, which shows that the close has reached
        // the caller and not just the helper's bookkeeping.
        EXPECT_TRUE(spinUntil([&] { return !caller.readSome(received); }));
    }
}

TEST_F(HelperSocket, FrequentRequestsAreLoggedOnceAMinuteAndChangesAlways)
{
    LogCapture log;
    QByteArray requests;
    // 50 rounds of two requests and 3 rule changes make the 103 answers that are waited for below.
    for (int i = 0; i < 50; ++i)
        requests += requestLine(QStringLiteral("stage")) + requestLine(QStringLiteral("stats"));
    for (int i = 0; i < 3; ++i)
        requests += requestLine(QStringLiteral("firewall.set"), {{QStringLiteral("rules"), QString()}});
    RawCaller caller(m_path);
    ASSERT_TRUE(caller.connected());
    // Written in one go, so the requests are handled together and well within the minute. A
    // partial write would leave the count short, hence the ASSERT.
    ASSERT_EQ(caller.writeSome(requests), requests.size());
    QByteArray answers;
    ASSERT_TRUE(spinUntil([&] {
        caller.readSome(answers);
        return answers.count('\n') == 103;
    }));
    // The count compares whole log lines, so the expected text must be the entire message.
    EXPECT_EQ(log.lines().count(QStringLiteral("request stage")), 1) << log.text().toStdString();
    EXPECT_EQ(log.lines().count(QStringLiteral("request stats")), 1) << log.text().toStdString();
    EXPECT_EQ(log.lines().count(QStringLiteral("request firewall.set")), 3) << log.text().toStdString();
}

// A hand-written helper that answers two requests in the opposite order.
TEST(HelperPlugin, MatchesAnswersById)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("swap.sock"));
    QLocalServer server;
    ASSERT_TRUE(server.listen(path));
    // Kept outside the handler, because the requests may arrive in one reading or in several.
    QList<QJsonObject> requests;
    QLocalSocket *connection = nullptr;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        connection = server.nextPendingConnection();
        QObject::connect(connection, &QLocalSocket::readyRead, [&] {
            while (connection->canReadLine())
                requests.append(QJsonDocument::fromJson(connection->readLine()).object());
            QList<QJsonObject> open;
            for (const QJsonObject &request : requests) {
                // The plug-in also subscribes on its connection. That request is set aside, or it
                // would count as one of the two being swapped.
                if (request.value(QStringLiteral("method")).toString() != QLatin1String("subscribe"))
                    open.append(request);
            }
            if (open.size() < 2)
                return;
            // Answered from the last to the first. The result repeats the method's name, so each
            // caller can tell whether it got its own answer.
            for (qsizetype i = open.size() - 1; i >= 0; --i) {
                const QJsonObject answer {{QStringLiteral("id"), open.at(i).value(QStringLiteral("id"))},
                                          {QStringLiteral("ok"), true},
                                          {QStringLiteral("result"), open.at(i).value(QStringLiteral("method"))}};
                connection->write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
            }
        });
    });

    talvik::HelperTunnelPlugin plugin(path);
    // Both requests must be out before the first is waited for, since the server says nothing
    // until it holds two.
    auto first = plugin.request(QStringLiteral("stage"), {});
    auto second = plugin.request(QStringLiteral("stats"), {});
    EXPECT_EQ(talvik::test::waitFor(std::move(first)), QStringLiteral("stage"));
    EXPECT_EQ(talvik::test::waitFor(std::move(second)), QStringLiteral("stats"));
}

TEST(SysfsAdapterStats, ReadsBothCountersOrNothing)
{
    QTemporaryDir root;
    const QString dir = root.filePath(QStringLiteral("Talvik0/statistics"));
    // The root directory is a parameter, so a temporary tree can stand in for the system's one.
    talvik::SysfsAdapterStats stats(root.path());
    // With no adapter there the result is an empty value, not an error.
    EXPECT_EQ(talvik::test::waitFor(stats.read()), talvik::AdapterTraffic {});

    ASSERT_TRUE(QDir().mkpath(dir));
    auto write = [&dir](const char *name, const QByteArray &value) {
        QFile file(dir + u'/' + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(value);
    };
    // Larger than 32 bits can hold (4,294,967,295), so a narrower type on the way would show in
    // the result.
    write("rx_bytes", "123456789012\n");
    EXPECT_EQ(talvik::test::waitFor(stats.read()), talvik::AdapterTraffic {}); // sent is missing
    write("tx_bytes", "42\n");
    EXPECT_EQ(talvik::test::waitFor(stats.read()), (talvik::AdapterTraffic {123456789012, 42}));
    // Text that is not a number counts like a missing file, and the valid received count is given
    // up with it.
    write("tx_bytes", "garbage\n");
    EXPECT_EQ(talvik::test::waitFor(stats.read()), talvik::AdapterTraffic {});
}

// The files stay open between reads; a counter file that goes away, comes
// back as another file, or stops holding a count must be noticed on the next
// read, and the adapter's return must be picked up again.
TEST(SysfsAdapterStats, FollowsTheAdapterAwayAndBack)
{
    using talvik::AdapterTraffic;
    struct Counters {
        QString dir;
        // Rewrites the open file itself, as the kernel's counters change.
        void update(const char *name, const QByteArray &text) const
        {
            // Truncating keeps the same file behind the name, so a reader that has it open sees
            // the new text.
            QFile file(dir + u'/' + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        }
        // Puts another file under the name; the open one lives on unlinked.
        void replace(const char *name, const QByteArray &text) const
        {
            // Does nothing when the directory exists; it is needed for the first write and after
            // removeAll().
            ASSERT_TRUE(QDir().mkpath(dir));
            const QString path = dir + u'/' + QLatin1String(name);
            QFile file(path + QStringLiteral(".new"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
            // Closed before the rename, so that the text has been written out when the file
            // appears under its final name.
            file.close();
            // rename() replaces an existing file in one step. QFile::rename would refuse, because
            // the name is taken.
            ASSERT_EQ(std::rename(QFile::encodeName(file.fileName()).constData(),
                                  QFile::encodeName(path).constData()),
                      0);
        }
        void remove(const char *name) const { ASSERT_TRUE(QFile::remove(dir + u'/' + QLatin1String(name))); }
        // Files that are still open stay readable after this, so a reader that trusts its open
        // files would go on reporting the old counts.
        void removeAll() const { ASSERT_TRUE(QDir(dir).removeRecursively()); }
    };
    struct Case {
        const char *name;
        std::function<void(const Counters &)> change;
        AdapterTraffic expected;
    };
    // The cases start from {1, 2}. Losing one counter empties the result instead of mixing a value
    // with a gap, while replacing only the sent file gives {1, 7}, with the received count
    // unchanged.
    const Case cases[] = {
        {"counters advance",
         [](const Counters &c) {
             c.update("rx_bytes", "5\n");
             c.update("tx_bytes", "6\n");
         },
         {5, 6}},
        {"adapter gone", [](const Counters &c) { c.removeAll(); }, {}},
        {"received gone", [](const Counters &c) { c.remove("rx_bytes"); }, {}},
        {"sent gone", [](const Counters &c) { c.remove("tx_bytes"); }, {}},
        {"received empty", [](const Counters &c) { c.update("rx_bytes", ""); }, {}},
        {"sent not a count", [](const Counters &c) { c.update("tx_bytes", "-\n"); }, {}},
        {"sent replaced", [](const Counters &c) { c.replace("tx_bytes", "7\n"); }, {1, 7}},
        {"adapter replaced",
         [](const Counters &c) {
             c.removeAll();
             c.replace("rx_bytes", "8\n");
             c.replace("tx_bytes", "9\n");
         },
         {8, 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const Counters counters {root.filePath(QStringLiteral("Talvik0/statistics"))};
        counters.replace("rx_bytes", "1\n");
        counters.replace("tx_bytes", "2\n");
        talvik::SysfsAdapterStats stats(root.path());
        // This first read is what opens the files, so the change below happens behind the back of
        // a reader that already holds them.
        ASSERT_EQ(talvik::test::waitFor(stats.read()), (AdapterTraffic {1, 2}));

        c.change(counters);
        EXPECT_EQ(talvik::test::waitFor(stats.read()), c.expected);

        // The adapter comes back with new counters.
        counters.replace("rx_bytes", "30\n");
        counters.replace("tx_bytes", "40\n");
        // The same stats object has to find the new files by itself, whatever the case did to the
        // old ones.
        EXPECT_EQ(talvik::test::waitFor(stats.read()), (AdapterTraffic {30, 40}));
    }
}

} // namespace
} // namespace talvik::helper
