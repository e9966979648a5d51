/*
 * Covers the command line's words from parsing to printed output, with fakes for the tunnel, the
 * firewall and the stores. The first tests pass argument lists to parseCliArguments and inspect
 * either the command or the reason for refusal. The CliCommands fixture then builds an
 * AppContainer over the fake services; its run() parses a line, hands the command to runCliCommand
 * and keeps both output texts for the test to compare. Tests prepare their state through the
 * store's map, files in a temporary folder or queued input lines. A derived fixture runs the same
 * path on a real clock.
 */
#include "app/app_container.h"
#include "cli/cli_arguments.h"
#include "cli/cli_commands.h"
#include "l10n/l10n.h"
#include "models/wg_credentials.h"
#include "platform/fake/fake_adapter_stats.h"
#include "platform/fake/fake_firewall.h"
#include "platform/fake/fake_tunnel_plugin.h"
#include "platform/fake/fixed_system_info.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/fake/recording_process_runner.h"
#include "platform/fake/virtual_clock.h"
#include "platform/qt/event_loop_clock.h"
#include "services/vpn_settings.h"
#include "services/wg_config.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

// ---- the words -------------------------------------------------------------

struct ValidLine {
    QStringList arguments;
    CliWord word;
    // Left empty for words that carry no values. The loop has to test it first, since calling an
    // empty std::function throws.
    std::function<void(const CliCommand &)> check;
};

TEST(CliArguments, AcceptsEveryWordWithItsValues)
{
    // Several rows fix how the parser treats input: blanks around the login address are cut, the
    // options of connect may come in either order, and 0 is a valid keepalive and MTU. A single
    // DNS address is enough and leaves the backup empty.
    const QList<ValidLine> lines {
        {{"login", " ana@example.org "},
         CliWord::Login,
         [](const CliCommand &c) { EXPECT_EQ(c.email, "ana@example.org"); }},
        {{"logout"}, CliWord::Logout, {}},
        {{"regions"}, CliWord::Regions, {}},
        {{"servers"}, CliWord::Servers, {}},
        {{"diagnose"}, CliWord::Diagnose, {}},
        {{"connect", "--region", "de"},
         CliWord::Connect,
         [](const CliCommand &c) {
             // The fields for the selectors that were not given must stay at their empty values,
             // so that a command can tell which one was used.
             EXPECT_EQ(c.regionSlug, "de");
             EXPECT_TRUE(c.nodeId.isEmpty());
             EXPECT_FALSE(c.last);
             EXPECT_FALSE(c.untilConnected);
         }},
        {{"connect", "--until", "connected", "--node", "node-7"},
         CliWord::Connect,
         [](const CliCommand &c) {
             EXPECT_EQ(c.nodeId, "node-7");
             EXPECT_TRUE(c.untilConnected);
         }},
        {{"connect", "--last", "--until", "connected"},
         CliWord::Connect,
         [](const CliCommand &c) {
             EXPECT_TRUE(c.last);
             EXPECT_TRUE(c.untilConnected);
         }},
        {{"connect", "--json", "--last"}, CliWord::Connect, [](const CliCommand &c) { EXPECT_TRUE(c.json); }},
        {{"disconnect"}, CliWord::Disconnect, {}},
        {{"status"}, CliWord::Status, [](const CliCommand &c) { EXPECT_FALSE(c.json); }},
        {{"status", "--json"}, CliWord::Status, [](const CliCommand &c) { EXPECT_TRUE(c.json); }},
        {{"settings"}, CliWord::ShowSettings, {}},
        {{"settings", "keepalive", "0"},
         CliWord::SetKeepalive,
         [](const CliCommand &c) { EXPECT_EQ(c.number, 0); }},
        {{"settings", "mtu", "1380"},
         CliWord::SetMtu,
         [](const CliCommand &c) { EXPECT_EQ(c.number, 1380); }},
        {{"settings", "mtu", "0"}, CliWord::SetMtu, [](const CliCommand &c) { EXPECT_EQ(c.number, 0); }},
        {{"settings", "dns", "9.9.9.9"},
         CliWord::SetDns,
         [](const CliCommand &c) {
             EXPECT_EQ(c.dnsPrimary, "9.9.9.9");
             EXPECT_TRUE(c.dnsBackup.isEmpty());
         }},
        {{"settings", "dns", "9.9.9.9", "2620:fe::fe"},
         CliWord::SetDns,
         [](const CliCommand &c) { EXPECT_EQ(c.dnsBackup, "2620:fe::fe"); }},
        {{"settings", "split", "exclude", "10.0.0.0/8", "192.168.1.7"},
         CliWord::SetSplit,
         [](const CliCommand &c) {
             EXPECT_EQ(c.splitMode, SplitMode::Exclude);
             // The networks keep the order in which they were typed.
             EXPECT_EQ(c.networks, QStringList({"10.0.0.0/8", "192.168.1.7"}));
         }},
        {{"settings", "split", "all"},
         CliWord::SetSplit,
         [](const CliCommand &c) {
             EXPECT_EQ(c.splitMode, SplitMode::All);
             EXPECT_TRUE(c.networks.isEmpty());
         }},
        {{"settings", "kill-switch", "on"},
         CliWord::SetKillSwitch,
         [](const CliCommand &c) { EXPECT_TRUE(c.enabled); }},
        {{"settings", "leak-protection", "off"},
         CliWord::SetLeakProtection,
         [](const CliCommand &c) { EXPECT_FALSE(c.enabled); }},
        {{"config", "--private-key-file", "-", "--credentials", "c.json"},
         CliWord::Config,
         [](const CliCommand &c) {
             EXPECT_EQ(c.credentialsFile, "c.json");
             // The parser keeps the dash as the name; reading standard input instead of a file
             // happens later, when the command runs.
             EXPECT_EQ(c.privateKeyFile, QString("-"));
         }},
        // --deployment may stand anywhere, also between a word's options.
        {{"connect", "--region", "de", "--deployment", "/tmp/d.json"},
         CliWord::Connect,
         [](const CliCommand &c) {
             EXPECT_EQ(c.deploymentFile, "/tmp/d.json");
             EXPECT_EQ(c.regionSlug, "de");
         }},
        {{"--deployment", "/tmp/d.json", "status"},
         CliWord::Status,
         [](const CliCommand &c) { EXPECT_EQ(c.deploymentFile, "/tmp/d.json"); }},
    };
    for (const ValidLine &line : lines) {
        SCOPED_TRACE(line.arguments.join(' ').toStdString());
        const CliParseResult result = parseCliArguments(line.arguments);
        // Stops the test here, as the following lines dereference the command. The parser's own
        // reason is printed with the failure.
        ASSERT_TRUE(result.command) << result.problem.toStdString();
        EXPECT_EQ(result.command->word, line.word);
        if (line.check)
            line.check(*result.command);
    }
}

TEST(CliArguments, RefusesMalformedLinesWithAReason)
{
    const QList<QStringList> lines {
        {},
        {"help", "Status"},
        {"Status"},
        {"status", "now"},
        {"diagnose", "now"},
        {"status", "--json", "--verbose"},
        {"login"},
        {"login", "a@example.org", "b@example.org"},
        {"connect"},
        {"connect", "--region"},
        {"connect", "--region", ""},
        {"connect", "--region", "de", "--node", "node-7"},
        {"connect", "--last", "--last"},
        {"connect", "--last", "--until"},
        {"connect", "--last", "--until", "disconnected"},
        {"connect", "--server", "x"},
        {"settings", "keepalive"},
        {"settings", "keepalive", "-1"},
        {"settings", "keepalive", "25s"},
        {"settings", "keepalive", "25", "30"},
        {"settings", "mtu", "100"},
        {"settings", "mtu", "70000"},
        {"settings", "dns"},
        {"settings", "dns", "dns.example.org"},
        {"settings", "dns", "1.1.1.1", "1.0.0.1", "8.8.8.8"},
        {"settings", "dns", "1.1.1.1\nPostUp = x"},
        {"settings", "split"},
        {"settings", "split", "Include"},
        {"settings", "split", "include", "10.0.0.0/33"},
        {"settings", "split", "include", "10.0.0.0/8,10.1.0.0/16"},
        {"settings", "kill-switch", "yes"},
        {"settings", "leak-protection"},
        {"settings", "colour", "blue"},
        {"config"},
        {"config", "--credentials"},
        {"config", "--private-key-file", "k.txt"},
        {"config", "--credentials", "c.json", "--private-key-file"},
        // The key itself is never taken from the command line.
        {"config", "--credentials", "c.json", "--private-key", "F4bQFLrKLegMTuOaSX6iLtj/w8+CyKqHMLgMR/4hOAd="},
        {"status", "--deployment"},
    };
    for (const QStringList &line : lines) {
        SCOPED_TRACE(line.join(' ').toStdString());
        const CliParseResult result = parseCliArguments(line);
        // A refused line must give no command at all, so a caller cannot run a half-parsed one,
        // and must give a reason to print.
        EXPECT_FALSE(result.command);
        EXPECT_FALSE(result.problem.isEmpty());
    }
}

// ---- commands over fake stores ------------------------------------------------

const QString kStoredKey = "F4bQFLrKLegMTuOaSX6iLtj/w8+CyKqHMLgMR/4hOAd=";
// Differs from the stored key, so the printed configuration shows which of the two was used.
const QString kGivenKey = "yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk=";

// A container over in-memory platform services, and the two output streams.
class CliCommands : public ::testing::Test {
protected:
    // Derived fixtures can pass another clock; by default time stands still until a test moves it.
    explicit CliCommands(std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>())
    {
        PlatformServices services;
        auto store = std::make_unique<MemorySecureStore>();
        // The container takes ownership of the store further down, so a plain pointer is kept for
        // the tests. It stays valid as long as m_container exists.
        m_store = store.get();
        // The fakes need *clock, so they must be built before the pointer is moved into services;
        // afterwards clock is null. The clock object itself does not move, so fakes and container
        // share one time.
        services.tunnel.plugin = std::make_unique<FakeTunnelPlugin>(*clock);
        services.tunnel.adapterStats = std::make_unique<FakeAdapterStats>(*clock);
        services.tunnel.firewall = std::make_unique<FakeFirewall>();
        services.clock = std::move(clock);
        services.secureStore = std::move(store);
        services.preferences = std::make_unique<MemoryPreferencesStore>();
        services.processRunner = std::make_unique<RecordingProcessRunner>();
        services.systemInfo = std::make_unique<FixedSystemInfo>();
        // Every outside address is a closed port on loopback.
        services.deployment = DeploymentSettings::compiledDefaults();
        services.deployment.apiHost = QStringLiteral("https://127.0.0.1:9/v1");
        // Clearing the list leaves no compiled-in fallback address to turn to when the API address
        // fails.
        services.deployment.fallbackUrls.clear();
        services.deployment.publicIpUrl = QStringLiteral("https://127.0.0.1:9/ip");
        services.deployment.connectivityCheckUrls = {QStringLiteral("http://127.0.0.1:9/generate_204")};
        m_container = std::make_unique<AppContainer>(std::move(services));
    }

    // Parses and runs one line; gives the exit code.
    int run(const QStringList &arguments)
    {
        // A line that does not parse is a mistake in the test itself. It is recorded as a failure
        // and gives 2, the exit code for wrong usage.
        const CliParseResult parsed = parseCliArguments(arguments);
        EXPECT_TRUE(parsed.command) << parsed.problem.toStdString();
        // EXPECT only records the failure and goes on, and ASSERT cannot be used in a function
        // that returns a value. This check keeps the empty command from being dereferenced.
        if (!parsed.command)
            return 2;
        // The texts stay readable after the call and are dropped at the next one, so a test must
        // compare them before it runs another line.
        out.clear();
        err.clear();
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // Stands in for standard input: each call takes the next queued line, and an empty queue
        // gives no value, as at the end of input.
        CliIo io {outStream, errStream, [this]() -> std::optional<QString> {
                      if (input.isEmpty())
                          return std::nullopt;
                      return input.takeFirst();
                  }};
        return runCliCommand(*parsed.command, *m_container, io);
    }

    // Gives the live map and not a copy, so tests can both seed values before a run and inspect
    // what a run wrote.
    QMap<QString, QString> &stored() { return m_store->values(); }
    MemorySecureStore &store() { return *m_store; }

    // Writes a credentials file and gives its path.
    QString credentialsFile(const QByteArray &json, const QString &name = QStringLiteral("credentials.json"))
    {
        // A repeated name overwrites the earlier file and gives the same path, so a second file
        // needs a name of its own. The file is closed when the function returns, before a command
        // reads it.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
        return path;
    }

    QString out;
    QString err;
    // The lines standard input gives, one per read.
    QStringList input;

private:
    MemorySecureStore *m_store = nullptr;
    std::unique_ptr<AppContainer> m_container;
    QTemporaryDir m_dir;
};

// The h values reach the top of the unsigned 32-bit range: 2147483648 is one more than a signed
// 32-bit integer can hold, and 4294967295 is the largest unsigned one. The unknown field shows
// that extra fields do not make a file invalid.
const QByteArray kCredentialsJson = R"({
    "protocol": "amneziawg", "server_pubkey": "SojSlrLtaxgBUxz7bzUt+DRIAHwMDPcrFpght/66l6Q=",
    "endpoint": "203.0.113.7:51820", "client_ip": "10.66.0.12/32", "dns": "10.66.0.1",
    "jc": 6, "jmin": 50, "jmax": 1000, "s1": 15, "s2": 68,
    "h1": 123456789, "h2": 2147483648, "h3": 3000000001, "h4": 4294967295,
    "node_id": "node-7", "node_name": "Frankfurt 2", "region_slug": "de", "unknown_field": true
})";

TEST_F(CliCommands, StatusInWordsOfTheLanguageOrAsJson)
{
    struct Case {
        AppLanguage language;
        QStringList arguments;
        QString expected;
    };
    // The JSON row also fixes the order of the keys, which is alphabetical, and the line break at
    // the end. All fields are present with zero or empty values although no tunnel is up.
    const QList<Case> cases {
        {AppLanguage::English, {"status"}, "Not connected\n"},
        {AppLanguage::Russian, {"status"}, "Не подключено\n"},
        // JSON does not follow the language.
        {AppLanguage::Russian,
         {"status", "--json"},
         "{\"bytes_in\":0,\"bytes_out\":0,\"connected_seconds\":0,\"ip\":\"\",\"node_id\":\"\","
         "\"node_name\":\"\",\"status\":\"disconnected\"}\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        detail::setCurrentLanguage(c.language);
        EXPECT_EQ(run(c.arguments), 0);
        EXPECT_EQ(out, c.expected);
        EXPECT_TRUE(err.isEmpty());
    }
}

TEST_F(CliCommands, ConfigPrintsTheBuiltTextWithTheStoredSettingsAndKey)
{
    // The store holds text only: numbers in decimal, the networks joined by commas. The assignment
    // replaces the whole map.
    stored() = {{"wg_private_key", kStoredKey},
                {"vpn_keepalive_sec", "0"},
                {"vpn_mtu", "1380"},
                {"vpn_dns_primary", "9.9.9.9"},
                {"vpn_dns_backup", "149.112.112.112"},
                {"vpn_split_mode", "exclude"},
                {"vpn_split_subnets", "10.0.0.0/8,192.168.0.0/16"}};
    const QString path = credentialsFile(kCredentialsJson);
    const WgCredentials credentials
        = WgCredentials::fromJson(QJsonDocument::fromJson(kCredentialsJson).object());
    // The same values as in the store, now typed. A stored "0" for keepalive must arrive as 0 and
    // not be taken for a missing setting.
    const VpnSettings settings
        = VpnSettings().copyWith({.keepaliveSec = 0,
                                  .mtu = 1380,
                                  .dnsPrimary = "9.9.9.9",
                                  .dnsBackup = "149.112.112.112",
                                  .splitMode = SplitMode::Exclude,
                                  .splitSubnets = QStringList {"10.0.0.0/8", "192.168.0.0/16"}});

    ASSERT_EQ(run({"config", "--credentials", path}), 0) << err.toStdString();
    // The expected text comes from buildWgConfig itself, so this checks that file, key and
    // settings reach it correctly, not the syntax it writes.
    EXPECT_EQ(out, buildWgConfig(credentials, kStoredKey, settings));
    EXPECT_TRUE(err.isEmpty());

    // A given key, from a file or from standard input, wins over the stored
    // one, and nothing is written back.
    const QString keyFile = credentialsFile(kGivenKey.toUtf8() + "\n", QStringLiteral("key.txt"));
    // The key file ends with a line break that is absent from the expected text, so the command
    // must strip it. It has its own name because the default one would overwrite the credentials.
    ASSERT_EQ(run({"config", "--credentials", path, "--private-key-file", keyFile}), 0) << err.toStdString();
    EXPECT_EQ(out, buildWgConfig(credentials, kGivenKey, settings));
    // The dash takes the key from the queued input line; with an empty queue the run would fail.
    input = QStringList {kGivenKey};
    ASSERT_EQ(run({"config", "--credentials", path, "--private-key-file", "-"}), 0) << err.toStdString();
    EXPECT_EQ(out, buildWgConfig(credentials, kGivenKey, settings));
    EXPECT_EQ(stored().value("wg_private_key"), kStoredKey);
}

TEST_F(CliCommands, ConfigRefusesAGivenKeyItCannotReadOrUse)
{
    // With a usable key in the store, silently falling back to it would give exit code 0. The
    // failures below therefore show that a bad given key is never replaced by the stored one.
    stored() = {{"wg_private_key", kStoredKey}};
    const QString path = credentialsFile(kCredentialsJson);
    const QString missing = path + ".key-absent";
    EXPECT_EQ(run({"config", "--credentials", path, "--private-key-file", missing}), 1);
    EXPECT_TRUE(out.isEmpty());
    // The expected message is taken from l10n(), so the comparison does not depend on which
    // language is set.
    EXPECT_EQ(err, l10n().cliErrorReadFile(missing) + "\n");

    // The first text is well-formed Base64, but its eight characters with one padding sign give 5
    // bytes where a WireGuard key has 32. The second is not Base64, and the third leaves the file
    // empty.
    for (const QByteArray &text : {QByteArray("c2hvcnQ="), QByteArray("not base64!"), QByteArray()}) {
        SCOPED_TRACE(text.toStdString());
        const QString keyFile = credentialsFile(text, QStringLiteral("key.txt"));
        EXPECT_EQ(run({"config", "--credentials", path, "--private-key-file", keyFile}), 1);
        EXPECT_TRUE(out.isEmpty());
        EXPECT_EQ(err, l10n().cliErrorBadPrivateKey() + "\n");
    }
    // Standard input that ends before a line: no key either.
    input.clear();
    EXPECT_EQ(run({"config", "--credentials", path, "--private-key-file", "-"}), 1);
    // An input without any line counts as unreadable and names "-", whereas the empty file above
    // counts as a bad key.
    EXPECT_EQ(err, l10n().cliErrorReadFile("-") + "\n");
}

TEST_F(CliCommands, ConfigFailuresPrintAMessageAndNoConfiguration)
{
    // Each step below removes the cause of the failure before it, so that each message comes from
    // its own cause. The store starts empty, which makes the device key the first thing missing.
    const QString good = credentialsFile(kCredentialsJson);

    // No device key yet.
    EXPECT_EQ(run({"config", "--credentials", good}), 1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(err, l10n().cliErrorNoDeviceKey() + "\n");

    // A stored DNS server that would break the line format.
    stored() = {{"wg_private_key", kStoredKey}, {"vpn_dns_primary", "1.1.1.1\nPostUp = touch /tmp/x"}};
    // A key is stored by now, so the DNS value is the one remaining obstacle. It is checked again
    // here because a value in the store has not passed the parser's check.
    EXPECT_EQ(run({"config", "--credentials", good}), 1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(err, l10n().vpnErrorUnsafeDnsSetting() + "\n");
    stored().remove("vpn_dns_primary");

    const QString missing = good + ".absent";
    EXPECT_EQ(run({"config", "--credentials", missing}), 1);
    EXPECT_EQ(err, l10n().cliErrorReadFile(missing) + "\n");

    // An array instead of an object, an object without the other fields, and broken syntax all
    // give the same message, which names the file.
    for (const QByteArray &json :
         {QByteArray("[]"), QByteArray("{\"endpoint\": \"203.0.113.7:51820\"}"), QByteArray("{not json")}) {
        SCOPED_TRACE(json.toStdString());
        // Uses the default name, so each round overwrites the file that good points to.
        const QString path = credentialsFile(json);
        EXPECT_EQ(run({"config", "--credentials", path}), 1);
        EXPECT_TRUE(out.isEmpty());
        EXPECT_EQ(err, l10n().cliErrorBadCredentials(path) + "\n");
    }

    // The secure store cannot be read.
    credentialsFile(kCredentialsJson);
    // The valid credentials were written back just above, as the loop had replaced them. Otherwise
    // this run could fail on the file and not on the store.
    store().setFailing(true);
    EXPECT_EQ(run({"config", "--credentials", good}), 1);
    EXPECT_EQ(err, l10n().cliErrorSecureStore() + "\n");
}

TEST_F(CliCommands, SettingsWordsStoreTheClientsTexts)
{
    struct Case {
        QStringList arguments;
        QMap<QString, QString> written;
    };
    // Some words also write a key the user did not mention. One DNS address stores an empty
    // backup, and "split all" stores an empty network list, so values from an earlier setting
    // cannot linger. The flags are stored as "1" and "0".
    const QList<Case> cases {
        {{"settings", "keepalive", "30"}, {{"vpn_keepalive_sec", "30"}}},
        {{"settings", "mtu", "1380"}, {{"vpn_mtu", "1380"}}},
        {{"settings", "dns", "9.9.9.9"}, {{"vpn_dns_primary", "9.9.9.9"}, {"vpn_dns_backup", ""}}},
        {{"settings", "dns", "9.9.9.9", "149.112.112.112"},
         {{"vpn_dns_primary", "9.9.9.9"}, {"vpn_dns_backup", "149.112.112.112"}}},
        {{"settings", "split", "include", "10.0.0.0/8", "192.168.1.0/24"},
         {{"vpn_split_mode", "include"}, {"vpn_split_subnets", "10.0.0.0/8,192.168.1.0/24"}}},
        {{"settings", "split", "all"}, {{"vpn_split_mode", "all"}, {"vpn_split_subnets", ""}}},
        {{"settings", "kill-switch", "on"}, {{"security_kill_switch", "1"}}},
        {{"settings", "kill-switch", "off"}, {{"security_kill_switch", "0"}}},
        {{"settings", "leak-protection", "on"}, {{"security_leak_protection", "1"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // With an empty map before each row, comparing the whole map shows that a word writes its
        // own keys and no others.
        stored().clear();
        EXPECT_EQ(run(c.arguments), 0) << err.toStdString();
        EXPECT_EQ(stored(), c.written);
        EXPECT_TRUE(out.isEmpty());
        EXPECT_TRUE(err.isEmpty());
    }
}

TEST_F(CliCommands, SettingsShowsWhatTheWordsStored)
{
    // Nothing is stored yet, so this shows the defaults. Showing the settings must work before any
    // of them has been set.
    ASSERT_EQ(run({"settings"}), 0);
    // Parsed objects are compared, so the order of the keys does not matter here.
    EXPECT_EQ(QJsonDocument::fromJson(out.toUtf8()).object(),
              QJsonDocument::fromJson(R"({"keepalive": 25, "mtu": 0, "dns_primary": "1.1.1.1",
                  "dns_backup": "1.0.0.1", "split_mode": "all", "split_networks": [],
                  "kill_switch": false, "leak_protection": false})")
                  .object());
    EXPECT_TRUE(out.endsWith('\n'));
    // The only line break is the one at the end, so the output is a single line that a script can
    // read as one record.
    EXPECT_EQ(out.count('\n'), 1);

    // These words run on the same container as the display that follows, so a settings copy kept
    // from the first display would make the checks below fail.
    for (const QStringList &line :
         {QStringList {"settings", "mtu", "1280"}, QStringList {"settings", "split", "exclude", "10.0.0.0/8"},
          QStringList {"settings", "leak-protection", "on"}})
        ASSERT_EQ(run(line), 0);
    ASSERT_EQ(run({"settings"}), 0);
    const QJsonObject shown = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(shown.value("mtu").toInt(), 1280);
    EXPECT_EQ(shown.value("split_mode").toString(), "exclude");
    // The comma-joined text in the store is shown as a JSON array with one element per network.
    EXPECT_EQ(shown.value("split_networks").toArray().first().toString(), "10.0.0.0/8");
    EXPECT_TRUE(shown.value("leak_protection").toBool());
    // The two protection flags are separate: switching leak protection on leaves the kill switch
    // off.
    EXPECT_FALSE(shown.value("kill_switch").toBool());
}

// Requests that fail wait their retry pauses in real time: nobody moves a
// virtual clock while a command runs.
class CliCommandsInRealTime : public CliCommands {
protected:
    // The base constructor builds the fake tunnel parts on this clock too, so the whole container
    // runs in real time.
    CliCommandsInRealTime()
        : CliCommands(std::make_unique<EventLoopClock>())
    {
    }
};

TEST_F(CliCommandsInRealTime, AnUnreachableBackendIsDiagnosedAsTheClientDoes)
{
    // Nothing answers and no tunnel is up: the diagnosis says so, for every
    // word that asks the backend, in the client's language.
    struct Case {
        QStringList line;
        AppLanguage language;
        QString diagnosis;
    };
    const QString english = "No internet. Check your network connection";
    // The login row needs a well-formed address; a malformed one would be answered with a message
    // about the address. The last row repeats the first word in Russian to show that the diagnosis
    // is translated.
    const Case cases[] = {
        {{"regions"}, AppLanguage::English, english},
        {{"servers"}, AppLanguage::English, english},
        {{"connect", "--region", "de"}, AppLanguage::English, english},
        {{"connect", "--node", "n1"}, AppLanguage::English, english},
        {{"login", "a@b.cd"}, AppLanguage::English, english},
        {{"regions"}, AppLanguage::Russian, "Нет интернета. Проверьте подключение к сети"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.join(' ').toStdString());
        detail::setCurrentLanguage(c.language);
        EXPECT_EQ(run(c.line), 1);
        // The whole error text is compared, so retries and single failed addresses must not print
        // lines of their own.
        EXPECT_EQ(err, c.diagnosis + "\n");
    }
    // The language is global and outlives the fixture, and the last row leaves it Russian, so it
    // is set back for the tests that follow.
    detail::setCurrentLanguage(AppLanguage::English);
}

TEST_F(CliCommands, AFailingStoreIsReportedForEverySettingsWord)
{
    // The failure stays switched on for the whole loop. The plain "settings" line fails while
    // reading, and the others are words that store a value.
    store().setFailing(true);
    // The protection flags' service keeps write failures to itself; the
    // command must not claim success anyway.
    for (const QStringList &line : {QStringList {"settings"}, QStringList {"settings", "keepalive", "30"},
                                    QStringList {"settings", "kill-switch", "on"},
                                    QStringList {"settings", "leak-protection", "off"}}) {
        SCOPED_TRACE(line.join(' ').toStdString());
        EXPECT_EQ(run(line), 1);
        // run() empties the text before each line, so the comparison also shows that the message
        // is printed exactly once per command.
        EXPECT_EQ(err, l10n().cliErrorSecureStore() + "\n");
    }
}

} // namespace
