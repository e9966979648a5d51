/*
 * Runs the Windows tunnel plugin against a recording process runner and a fake folder security
 * object, so no real service is installed or queried. A test sends named requests, waits for them
 * to finish, then compares the recorded command lines, the folder calls, the configuration file on
 * disk and the emitted stage events. The fixture's tests send "initialize" before "start", and
 * "start" before "stop". The runner's responder plays the service manager: what it answers to a
 * query decides which stage the polling plugin sees next.
 */
#include "fake_folder_security.h"
#include "l10n/l10n.h"
#include "platform/fake/recording_process_runner.h"
#include "platform/windows/protected_folder.h"
#include "platform/windows/service_tunnel_plugin.h"

#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

const QString kTool = QStringLiteral("C:\\Program Files\\AmneziaWG\\amneziawg.exe");
const QString kSc = QStringLiteral("C:\\Windows\\System32\\sc.exe");

// Imitates a successful query with the state spliced into the STATE line: "4  RUNNING" gives
// "STATE              : 4  RUNNING", number and word together as the tool prints them.
ProcessResult scQuery(const char *state)
{
    return {
        true,
        0,
        QByteArray(
            "SERVICE_NAME: AmneziaWGTunnel$Talvik0\r\n        TYPE               : 10  WIN32_OWN_PROCESS\r\n"
            "        STATE              : ")
            + state + "\r\n",
        {}};
}

TEST(ServiceTunnelPlugin, StageComesFromTheServiceManagersState)
{
    // 1060 is the Windows error for a service that does not exist. The tool itself ran, and the
    // answer counts as an ordinary disconnected state, not as a failure.
    const ProcessResult notInstalled {true, 1060, "[SC] EnumQueryServicesStatus:OpenService FAILED 1060", {}};
    // The last two rows, a process that did not run and output without a STATE line, also read as
    // disconnected, so a query that tells nothing never passes for a live tunnel.
    const QList<std::pair<ProcessResult, QString>> cases {
        {scQuery("4  RUNNING"), "connected"},
        {scQuery("2  START_PENDING"), "connecting"},
        {scQuery("3  STOP_PENDING"), "disconnecting"},
        {scQuery("1  STOPPED"), "disconnected"},
        {notInstalled, "disconnected"},
        {ProcessResult {false, -1, {}, {}}, "disconnected"},
        {ProcessResult {true, 0, "garbage", {}}, "disconnected"},
    };
    for (const auto &[result, stage] : cases)
        EXPECT_EQ(ServiceTunnelPlugin::stageOfServiceQuery(result), stage)
            << result.standardOutput.toStdString();
}

// Member order matters: the plugin works on the same runner and security objects the tests change
// later, and its initializer calls dataFolder(), which reads the directory. All three must be
// constructed before the plugin and destroyed after it.
struct ServiceTunnelPluginTest : ::testing::Test {
    QTemporaryDir directory;
    RecordingProcessRunner runner;
    test::FakeFolderSecurity security;
    // Just the temporary directory exists at first, not this subfolder, so a first "initialize"
    // has to create it.
    QString dataFolder() const { return directory.path() + "/data"; }
    QString tunnelFolder() const { return dataFolder() + "/tunnel"; }
    QString configFile() const { return tunnelFolder() + "/Talvik0.conf"; }
    ServiceTunnelPlugin plugin {runner, security, {kTool, kSc, dataFolder()}};
};

TEST_F(ServiceTunnelPluginTest, StartProtectsTheFoldersWritesTheConfigurationAndInstallsTheService)
{
    test::waitFor(
        plugin.request("initialize", {{"localizedDescription", "Talvik0"}, {"win32ServiceName", "Talvik0"}}));
    // Created with the descriptor from the start; on the next use, reset to it.
    const QString descriptor = "O:BAG:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    // In this descriptor Administrators are owner and group, P blocks inheritance from the parent
    // folder, and the two entries give SYSTEM and Administrators full access that files and
    // subfolders inherit. Ordinary users get no entry, which keeps the key in the configuration
    // unreadable to them.
    EXPECT_EQ(protected_folder::descriptor(), descriptor);
    EXPECT_EQ(security.calls, QStringList({"create " + dataFolder() + " " + descriptor,
                                           "create " + tunnelFolder() + " " + descriptor}));
    // Emptied so that the next list holds the second "initialize" alone. Both folders exist by
    // then, hence "secure" in place of "create", still parent first.
    security.calls.clear();
    test::waitFor(plugin.request("initialize", {}));
    EXPECT_EQ(security.calls, QStringList({"secure " + dataFolder() + " " + descriptor,
                                           "secure " + tunnelFolder() + " " + descriptor}));

    test::waitFor(
        plugin.request("start", {{"serverAddress", "203.0.113.5"}, {"wgQuickConfig", "[Interface]\nkey\n"}}));
    const QList<RecordingProcessRunner::Call> &calls = runner.calls();
    // A start removes the service by tunnel name before installing it from the file path, even
    // when none was installed, so a leftover service cannot block the install.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].program, kTool);
    EXPECT_EQ(calls[0].arguments, QStringList({"/uninstalltunnelservice", "Talvik0"}));
    EXPECT_EQ(calls[1].program, kTool);
    EXPECT_EQ(calls[1].arguments, QStringList({"/installtunnelservice", configFile()}));
    for (const auto &call : calls)
        EXPECT_TRUE(call.options.hiddenWindow);
    QFile written(configFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file holds the wgQuickConfig text byte for byte: the server address is not added and
    // line ends stay as a bare \n.
    EXPECT_EQ(written.readAll(), "[Interface]\nkey\n");

    // Stopping removes the service and the key with it.
    runner.clear();
    test::waitFor(plugin.request("stop", {}));
    ASSERT_EQ(runner.calls().size(), 1);
    EXPECT_EQ(runner.calls()[0].arguments, QStringList({"/uninstalltunnelservice", "Talvik0"}));
    EXPECT_FALSE(QFile::exists(configFile()));
}

TEST_F(ServiceTunnelPluginTest, FailuresOfTheToolFailTheRequest)
{
    // Just the install fails, with exit code 1 from a process that did run; the uninstall before
    // it succeeds, so the error must come from the exit code of the second step.
    runner.setResponder([](const RecordingProcessRunner::Call &call) {
        if (call.arguments.value(0) == "/installtunnelservice")
            return ProcessResult {true, 1, {}, "access denied"};
        return ProcessResult {true, 0, {}, {}};
    });
    test::waitFor(plugin.request("initialize", {}));
    EXPECT_THROW(test::waitFor(plugin.request("start", {{"wgQuickConfig", "x"}})), TunnelPluginError);
    // A failed start leaves no configuration, and so no key, on disk.
    EXPECT_FALSE(QFile::exists(configFile()));

    // An unsupported request name ends in the same exception type as a tool failure, so callers
    // need one handler.
    EXPECT_THROW(test::waitFor(plugin.request("reconnect", {})), TunnelPluginError);
}

TEST_F(ServiceTunnelPluginTest, ServiceThatEndsByItselfIsReportedLostOnce)
{
    // The responder captures this pointer by reference, so assigning a new text changes what the
    // next poll reads without replacing the responder.
    const char *state = "2  START_PENDING";
    runner.setResponder([&state](const RecordingProcessRunner::Call &call) {
        return call.program == kSc ? scQuery(state) : ProcessResult {true, 0, {}, {}};
    });
    plugin.setPollInterval(std::chrono::milliseconds(5));
    // Created before the start so that no event is missed. As the first event taken below is
    // "connected", the pending state must not have raised one of its own.
    QSignalSpy events(&plugin, &TunnelPlugin::stageEvent);
    test::waitFor(plugin.request("initialize", {}));
    test::waitFor(plugin.request("start", {{"wgQuickConfig", "x"}}));

    state = "4  RUNNING";
    ASSERT_TRUE(events.wait(2000));
    EXPECT_EQ(events.takeFirst().at(0).toString(), "connected");
    EXPECT_EQ(test::waitFor(plugin.request("stage", {})), "connected");

    state = "1  STOPPED";
    ASSERT_TRUE(events.wait(2000));
    // takeFirst() emptied the spy earlier, so this is the event of the stop and not the old one.
    EXPECT_EQ(events.takeFirst().at(0).toString(), "disconnected");
    EXPECT_FALSE(QFile::exists(configFile()));
    // Polling has ended with the tunnel: no repeats.
    EXPECT_FALSE(events.wait(50));
}

TEST_F(ServiceTunnelPluginTest, OwnStopIsNotReportedAsLoss)
{
    // The service reads as stopped all along, so a poll still running after the stop would find a
    // lost tunnel to report.
    runner.setResponder([](const RecordingProcessRunner::Call &call) {
        return call.program == kSc ? scQuery("1  STOPPED") : ProcessResult {true, 0, {}, {}};
    });
    plugin.setPollInterval(std::chrono::milliseconds(5));
    test::waitFor(plugin.request("initialize", {}));
    test::waitFor(plugin.request("start", {{"wgQuickConfig", "x"}}));
    test::waitFor(plugin.request("stop", {}));
    // Listens from after the stop; 50 ms leaves room for about ten polls at 5 ms.
    QSignalSpy events(&plugin, &TunnelPlugin::stageEvent);
    EXPECT_FALSE(events.wait(50));
}

// Any user may create folders under the program-data folder: one that is
// there already and belongs to somebody else, or that leads somewhere else,
// is refused, and nothing is written into it.
TEST_F(ServiceTunnelPluginTest, ForeignOrLinkedFoldersAreRefused)
{
    struct Case {
        const char *name;
        QString folder;
        QString owner;
        bool reparsePoint;
    };
    const QString user = "S-1-5-21-1004336348-1177238915-682003330-1001";
    // The junction belongs to S-1-5-32-544, the Administrators group, so its owner is acceptable
    // and the reparse point alone causes the refusal. An empty owner stands for one that could not
    // be read.
    const Case cases[] = {
        {"data folder of a user", dataFolder(), user, false},
        {"tunnel folder of a user", tunnelFolder(), user, false},
        {"data folder is a junction", dataFolder(), "S-1-5-32-544", true},
        {"owner unreadable", dataFolder(), "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders must exist beforehand, otherwise "initialize" would create them and have no
        // owner to check.
        ASSERT_TRUE(QDir().mkpath(tunnelFolder()));
        // Assigning a fresh value clears the previous case's owners, links and calls while the
        // plugin goes on using the same object.
        security = {};
        security.owners.insert(c.folder, c.owner);
        if (c.reparsePoint)
            security.reparsePoints << c.folder;
        // The user reads why, in the current language.
        detail::setCurrentLanguage(AppLanguage::Russian);
        try {
            test::waitFor(plugin.request("initialize", {}));
            ADD_FAILURE() << "the folder was used";
        } catch (const TunnelPluginError &error) {
            // The message names the folder that failed: in the second case that is the tunnel
            // folder, not its parent.
            EXPECT_EQ(QString::fromStdString(error.what()),
                      QString("Папке %1 нельзя доверять: она принадлежит другому пользователю или ведёт в другое "
                              "место. Удалите её и подключитесь снова.")
                          .arg(c.folder));
        }
        // The language is shared by the whole process, so it is put back for the checks and tests
        // that follow.
        detail::setCurrentLanguage(AppLanguage::English);
        // The refused folder's access list is never touched.
        EXPECT_FALSE(security.calls.contains("secure " + c.folder + " " + protected_folder::descriptor()));
    }
}

} // namespace
