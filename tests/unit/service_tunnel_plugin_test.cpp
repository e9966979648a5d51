#include "platform/fake/recording_process_runner.h"
#include "platform/windows/service_tunnel_plugin.h"

#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

const QString kTool = QStringLiteral("C:/tools/amneziawg.exe");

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
    const ProcessResult notInstalled {true, 1060, "[SC] EnumQueryServicesStatus:OpenService FAILED 1060", {}};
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

struct ServiceTunnelPluginTest : ::testing::Test {
    QTemporaryDir directory;
    RecordingProcessRunner runner;
    ServiceTunnelPlugin plugin {runner, {kTool, directory.path() + "/tunnel"}};
    QString configFile() const { return directory.path() + "/tunnel/Talvik0.conf"; }
};

TEST_F(ServiceTunnelPluginTest, StartProtectsTheDirectoryWritesTheConfigurationAndInstallsTheService)
{
    test::waitFor(
        plugin.request("initialize", {{"localizedDescription", "Talvik0"}, {"win32ServiceName", "Talvik0"}}));
    test::waitFor(
        plugin.request("start", {{"serverAddress", "203.0.113.5"}, {"wgQuickConfig", "[Interface]\nkey\n"}}));

    const QList<RecordingProcessRunner::Call> &calls = runner.calls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].program, "icacls");
    EXPECT_EQ(calls[0].arguments,
              QStringList({directory.path() + "/tunnel", "/inheritance:r", "/grant:r", "*S-1-5-18:(OI)(CI)F",
                           "/grant:r", "*S-1-5-32-544:(OI)(CI)F"}));
    EXPECT_EQ(calls[1].program, kTool);
    EXPECT_EQ(calls[1].arguments, QStringList({"/uninstalltunnelservice", "Talvik0"}));
    EXPECT_EQ(calls[2].arguments, QStringList({"/installtunnelservice", configFile()}));
    for (const auto &call : calls)
        EXPECT_TRUE(call.options.hiddenWindow);
    QFile written(configFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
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
    runner.setResponder([](const RecordingProcessRunner::Call &call) {
        if (call.arguments.value(0) == "/installtunnelservice")
            return ProcessResult {true, 1, {}, "access denied"};
        return ProcessResult {true, 0, {}, {}};
    });
    test::waitFor(plugin.request("initialize", {}));
    EXPECT_THROW(test::waitFor(plugin.request("start", {{"wgQuickConfig", "x"}})), TunnelPluginError);
    EXPECT_FALSE(QFile::exists(configFile()));

    runner.setResponder([](const RecordingProcessRunner::Call &) {
        return ProcessResult {true, 5, {}, "denied"};
    });
    EXPECT_THROW(test::waitFor(plugin.request("initialize", {})), TunnelPluginError);
    EXPECT_THROW(test::waitFor(plugin.request("reconnect", {})), TunnelPluginError);
}

TEST_F(ServiceTunnelPluginTest, ServiceThatEndsByItselfIsReportedLostOnce)
{
    const char *state = "2  START_PENDING";
    runner.setResponder([&state](const RecordingProcessRunner::Call &call) {
        return call.program == "sc" ? scQuery(state) : ProcessResult {true, 0, {}, {}};
    });
    plugin.setPollInterval(std::chrono::milliseconds(5));
    QSignalSpy events(&plugin, &TunnelPlugin::stageEvent);
    test::waitFor(plugin.request("initialize", {}));
    test::waitFor(plugin.request("start", {{"wgQuickConfig", "x"}}));

    state = "4  RUNNING";
    ASSERT_TRUE(events.wait(2000));
    EXPECT_EQ(events.takeFirst().at(0).toString(), "connected");
    EXPECT_EQ(test::waitFor(plugin.request("stage", {})), "connected");

    state = "1  STOPPED";
    ASSERT_TRUE(events.wait(2000));
    EXPECT_EQ(events.takeFirst().at(0).toString(), "disconnected");
    EXPECT_FALSE(QFile::exists(configFile()));
    // Polling has ended with the tunnel: no repeats.
    EXPECT_FALSE(events.wait(50));
}

TEST_F(ServiceTunnelPluginTest, OwnStopIsNotReportedAsLoss)
{
    runner.setResponder([](const RecordingProcessRunner::Call &call) {
        return call.program == "sc" ? scQuery("1  STOPPED") : ProcessResult {true, 0, {}, {}};
    });
    plugin.setPollInterval(std::chrono::milliseconds(5));
    test::waitFor(plugin.request("initialize", {}));
    test::waitFor(plugin.request("start", {{"wgQuickConfig", "x"}}));
    test::waitFor(plugin.request("stop", {}));
    QSignalSpy events(&plugin, &TunnelPlugin::stageEvent);
    EXPECT_FALSE(events.wait(50));
}

} // namespace
