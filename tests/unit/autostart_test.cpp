/*
 * Checks how the stored autostart preferences become an autostart entry of the operating system:
 * reg.exe arguments on Windows, a desktop file on Linux. The Windows tests join an in-memory
 * preferences store, a registry entry over a recording process runner, and the service; they
 * change preferences, wait for the reconcile task and compare the recorded arguments. The Linux
 * tests write to a temporary config directory or call the static functions that build the file's
 * text and choose its directory. The entry is derived afresh from the preferences, so the expected
 * result is a complete entry or its removal.
 */
#include "app/autostart_service.h"

#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/recording_process_runner.h"
#include "platform/linux/xdg_autostart_entry.h"
#include "platform/windows/registry_autostart_entry.h"
#include "wait_for.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

const QString kExecutable = QStringLiteral("C:\\Apps\\Client\\client.exe");
const QString kRunKey = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kReg = QStringLiteral("C:\\Windows\\System32\\reg.exe");

// The data stays one list element, so its inner quotes reach reg as part of the value. The closing
// /f overwrites an existing value without a prompt that nobody could answer.
QStringList regAdd(const QString &data)
{
    return {QStringLiteral("add"), kRunKey,
            QStringLiteral("/v"),  QStringLiteral("TalvikVPN"),
            QStringLiteral("/t"),  QStringLiteral("REG_SZ"),
            QStringLiteral("/d"),  data,
            QStringLiteral("/f")};
}

// Names one value with /v, so other entries under the Run key stay. It uses kRunKey and must stay
// below it, as constants in one file are initialised in order of definition.
const QStringList kRegDelete {QStringLiteral("delete"), kRunKey, QStringLiteral("/v"),
                              QStringLiteral("TalvikVPN"), QStringLiteral("/f")};

// The member order matters: entry is built from runner, and service from preferences and entry, so
// each must be declared after what it uses. GoogleTest makes a new fixture for each test, so
// recorded calls start at zero.
class WindowsAutostart : public ::testing::Test {
protected:
    void reconcile() { talvik::test::waitFor(service.reconcile()); }

    MemoryPreferencesStore preferences;
    RecordingProcessRunner runner;
    RegistryAutostartEntry entry {runner, kReg};
    AutostartService service {preferences, entry, kExecutable};
};

} // namespace

TEST_F(WindowsAutostart, ReconcileRunsRegWithTheExactArguments)
{
    // The optionals keep "never set" apart from a stored false. Both must give the same command,
    // but they take different paths through the preferences store.
    struct Case {
        std::optional<bool> autoStart, autoConnect, startMinimized;
        QStringList arguments;
    };
    // Only the path stands inside the quotes; the flags follow outside them, or they would be read
    // as part of the file name.
    const QString quoted = QLatin1Char('"') + kExecutable + QLatin1Char('"');
    const Case cases[] = {
        {true, false, false, regAdd(quoted)},
        {true, true, true, regAdd(quoted + QStringLiteral(" --autoconnect --minimized"))},
        {true, std::nullopt, true, regAdd(quoted + QStringLiteral(" --minimized"))},
        {true, true, std::nullopt, regAdd(quoted + QStringLiteral(" --autoconnect"))},
        // Off or never set: the value is deleted (and a missing one fails quietly).
        {false, true, true, kRegDelete},
        {std::nullopt, std::nullopt, std::nullopt, kRegDelete},
    };
    for (const Case &c : cases) {
        // The rows share one store, and an empty optional writes nothing. Without this removal the
        // third row would inherit autoConnect = true from the second and wrongly expect no
        // --autoconnect.
        for (const QString &key : {AutostartService::kAutoStartKey, AutostartService::kAutoConnectKey,
                                   AutostartService::kStartMinimizedKey})
            preferences.remove(key);
        runner.clear();
        const auto store = [this](const QString &key, std::optional<bool> value) {
            if (value)
                preferences.setBoolean(key, *value);
        };
        store(AutostartService::kAutoStartKey, c.autoStart);
        store(AutostartService::kAutoConnectKey, c.autoConnect);
        store(AutostartService::kStartMinimizedKey, c.startMinimized);
        reconcile();
        // Has to be an ASSERT, because the next lines index the first call. A count of one also
        // shows that a reconcile does not run reg twice.
        ASSERT_EQ(runner.calls().size(), 1);
        EXPECT_EQ(runner.calls()[0].program, kReg);
        EXPECT_EQ(runner.calls()[0].arguments, c.arguments)
            << c.arguments.join(QLatin1Char('|')).toStdString();
    }
}

// Qt names the running executable with forward slashes, also on Windows; the
// Run value is read as a command line and must carry backslashes.
TEST(WindowsAutostartPath, TheRunValueCarriesBackslashes)
{
    MemoryPreferencesStore preferences;
    preferences.setBoolean(AutostartService::kAutoStartKey, true);
    preferences.setBoolean(AutostartService::kStartMinimizedKey, true);
    RecordingProcessRunner runner;
    RegistryAutostartEntry entry {runner, kReg};
    // The path contains a space, so the quotes matter here too: unquoted, the command line could
    // be split after "C:\Program".
    AutostartService service {preferences, entry, QStringLiteral("C:/Program Files/Talvik VPN/talvik.exe")};
    talvik::test::waitFor(service.reconcile());
    ASSERT_EQ(runner.calls().size(), 1);
    EXPECT_EQ(runner.calls()[0].arguments,
              regAdd(QStringLiteral("\"C:\\Program Files\\Talvik VPN\\talvik.exe\" --minimized")));
}

TEST_F(WindowsAutostart, FailedRegCommandsPassSilently)
{
    runner.setResponder([](const RecordingProcessRunner::Call &) {
        return ProcessResult {true, 1, {}, "error"};
    });
    // False takes the delete command and true the add command, so both are tried against the
    // failing runner.
    preferences.setBoolean(AutostartService::kAutoStartKey, false);
    EXPECT_NO_THROW(reconcile());
    preferences.setBoolean(AutostartService::kAutoStartKey, true);
    EXPECT_NO_THROW(reconcile());
}

TEST_F(WindowsAutostart, SetEnabledSwitchesStartAndConnectTogetherAndKeepsMinimized)
{
    preferences.setBoolean(AutostartService::kStartMinimizedKey, true);
    // Two preferences change but one reg call is expected, so the service must store both before
    // it reconciles. Reconciling after each would record a first command without --autoconnect.
    talvik::test::waitFor(service.setEnabled(true));
    EXPECT_TRUE(service.enabled());
    EXPECT_TRUE(service.autoConnectEnabled());
    EXPECT_TRUE(service.startMinimizedEnabled());
    ASSERT_EQ(runner.calls().size(), 1);
    EXPECT_EQ(runner.calls()[0].arguments,
              regAdd(QLatin1Char('"') + kExecutable + QStringLiteral("\" --autoconnect --minimized")));

    // The minimized preference stays on, yet the value is deleted: without autostart the other
    // flags do not keep an entry alive.
    talvik::test::waitFor(service.setEnabled(false));
    EXPECT_FALSE(service.autoStartEnabled());
    EXPECT_FALSE(service.autoConnectEnabled());
    EXPECT_TRUE(service.startMinimizedEnabled());
    ASSERT_EQ(runner.calls().size(), 2);
    EXPECT_EQ(runner.calls()[1].arguments, kRegDelete);
}

TEST_F(WindowsAutostart, EachSetterStoresItsPreferenceAndReconciles)
{
    // Each task is finished before the next setter starts, so the three recorded calls show the
    // preferences as they stood after each step.
    talvik::test::waitFor(service.setAutoStart(true));
    talvik::test::waitFor(service.setStartMinimized(true));
    talvik::test::waitFor(service.setAutoConnect(true));
    const QString quoted = QLatin1Char('"') + kExecutable + QLatin1Char('"');
    ASSERT_EQ(runner.calls().size(), 3);
    EXPECT_EQ(runner.calls()[0].arguments, regAdd(quoted));
    EXPECT_EQ(runner.calls()[1].arguments, regAdd(quoted + QStringLiteral(" --minimized")));
    // Minimized was switched on before autoConnect, yet --autoconnect comes first: the flags have
    // a fixed order, not the order of the setter calls.
    EXPECT_EQ(runner.calls()[2].arguments, regAdd(quoted + QStringLiteral(" --autoconnect --minimized")));
}

TEST(XdgAutostart, WritesTheEntryWithTheQuotedPathAndSwitchesAndRemovesIt)
{
    QTemporaryDir config;
    MemoryPreferencesStore preferences;
    XdgAutostartEntry entry(config.path());
    AutostartService service(preferences, entry, QStringLiteral("/opt/talvik/talvik"));
    const QString file = config.path() + QStringLiteral("/autostart/talvik.desktop");

    // The temporary directory has no autostart folder at this point, so enabling must create the
    // folder as well as the file.
    talvik::test::waitFor(service.setEnabled(true));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The whole file is compared, so a change in line order or a missing final newline fails too.
    // No --minimized appears because that preference was never set.
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              QStringLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Talvik VPN\n"
                             "Exec=\"/opt/talvik/talvik\" --autoconnect\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n"));
    written.close();

    talvik::test::waitFor(service.setEnabled(false));
    EXPECT_FALSE(QFile::exists(file));
    // Removing an entry that is not there changes nothing.
    EXPECT_NO_THROW(talvik::test::waitFor(service.reconcile()));
}

TEST(XdgAutostart, ExecLineEscapesReservedCharactersOfThePath)
{
    struct Case {
        QString path;
        QString exec;
    };
    // For /x\y/t the one backslash becomes two by the quoting rule and four by the string rule,
    // which is eight in this C++ literal. A double quote becomes \" and then \\" in the file. The
    // percent sign is doubled and takes no backslash.
    const Case cases[] = {
        {QStringLiteral("/home/a b/talvik"), QStringLiteral("Exec=\"/home/a b/talvik\" --minimized")},
        // Inside the quotes: \" \` \$ \\ ; then the string value doubles every backslash.
        {QStringLiteral("/x/\"q\"/t"), QStringLiteral("Exec=\"/x/\\\\\"q\\\\\"/t\" --minimized")},
        {QStringLiteral("/x/$HOME`id`/t"), QStringLiteral("Exec=\"/x/\\\\$HOME\\\\`id\\\\`/t\" --minimized")},
        {QStringLiteral("/x\\y/t"), QStringLiteral("Exec=\"/x\\\\\\\\y/t\" --minimized")},
        // A literal percent sign is not a field code.
        {QStringLiteral("/x/100%/t"), QStringLiteral("Exec=\"/x/100%%/t\" --minimized")},
    };
    for (const Case &c : cases) {
        const QStringList lines = XdgAutostartEntry::fileContent(c.path, {QStringLiteral("--minimized")})
                                      .split(QLatin1Char('\n'));
        // On a string list, contains looks for an equal element, so the complete Exec line must
        // match and not just a part of it.
        EXPECT_TRUE(lines.contains(c.exec)) << lines.join(QLatin1Char('|')).toStdString();
    }
}

TEST(XdgAutostart, ConfigDirectoryFollowsXdgConfigHome)
{
    // A default-constructed environment is empty, so the variables of the machine running the test
    // have no influence. With XDG_CONFIG_HOME unset, the directory comes from HOME.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/u"));
    EXPECT_EQ(XdgAutostartEntry::configDirectory(environment), QStringLiteral("/home/u/.config"));
    // A relative value is invalid by the base-directory rules and ignored.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("relative/cfg"));
    EXPECT_EQ(XdgAutostartEntry::configDirectory(environment), QStringLiteral("/home/u/.config"));
    // An absolute value is taken as it stands, without .config appended.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/srv/cfg"));
    EXPECT_EQ(XdgAutostartEntry::configDirectory(environment), QStringLiteral("/srv/cfg"));
}
