/*
 * Tests the models behind the split tunnelling, preferences, logging and about pages over
 * in-memory stores, a recording process runner and virtual clocks. A test acts on a page model and
 * then reads the service, store or writer behind it, so it sees what was really passed on and not
 * just what the page shows. Much of that work finishes in queued events, so settle has to run
 * between such an action and its check. The language and the fake shell are shared by the whole
 * process, so tests set the language they need and undo lasting changes.
 */
#include "app/autostart_service.h"
#include "app/logging/log_writer.h"
#include "app/update_check.h"
#include "app/update_service.h"
#include "app/wait_for.h"
#include "fake_shell.h"
#include "l10n/l10n.h"
#include "l10n/locale_notifier.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/fake/recording_process_runner.h"
#include "platform/fake/virtual_clock.h"
#include "services/vpn_settings.h"
#include "ui/settings/about_page_model.h"
#include "ui/settings/logging_page_model.h"
#include "ui/settings/preferences_page_model.h"
#include "ui/settings/split_page_model.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;

namespace {

// Repeats the event loop because one continuation may queue the next. It moves no virtual time, so
// anything waiting on a clock needs an advance first.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class SplitPage : public ::testing::Test {
protected:
    SplitPage()
    {
        // The error texts are compared in English, and the language is process-wide, so an earlier
        // test may have left another one.
        detail::setCurrentLanguage(AppLanguage::English);
        page.load();
        settle();
    }

    // Reads through the service again and waits for the result, so checks see the stored settings
    // and not the page's own copy.
    VpnSettings stored() { return talvik::waitFor(service.read()); }
    // Takes the same path as typing and pressing the button, so a refused entry leaves its text
    // and error behind for the next call.
    void add(const QString &text)
    {
        page.setFieldText(text);
        page.addSubnet();
        settle();
    }

    // Each of these three members uses the one above it, so their order matters for construction
    // and destruction.
    MemorySecureStore store;
    VpnSettingsService service {store};
    SplitPageModel page {service};
};

TEST_F(SplitPage, TheAddRule)
{
    using Entry = SplitPageModel::Entry;
    const QStringList listed {QStringLiteral("10.0.0.0/8")};
    // A prefix goes up to 32 and an octet up to 255, so 33 and 256 fail. IPv6 is refused even when
    // well formed, and so is a leading plus sign, which a plain number conversion would accept. An
    // address without a prefix is accepted.
    const std::pair<const char *, Entry> cases[] = {
        {"10.0.0.0/8", Entry::Duplicate},     {"10.0.0.0/33", Entry::Invalid},  {"256.1.1.1/8", Entry::Invalid},
        {"10.0.0/8", Entry::Invalid},         {"fd00::/8", Entry::Invalid},     {"2001:db8::1", Entry::Invalid},
        {"office", Entry::Invalid},           {"10.0.0.0/8/8", Entry::Invalid}, {"+10.0.0.0/8", Entry::Invalid},
        {"192.168.1.7", Entry::Accepted},     {"172.16.0.0/12", Entry::Accepted}, {"", Entry::Empty},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(SplitPageModel::checkEntry(listed, QString::fromUtf8(text)), expected) << text;
}

TEST_F(SplitPage, AddingShowsItsErrorsKeepsTheTextAndStoresTrimmedEntries)
{
    // Mode 1 is Include and mode 2, used in the next test, is Exclude.
    page.setMode(1);
    settle();
    add(QStringLiteral("  172.16.0.0/12 \t"));
    add(QStringLiteral("192.168.1.7"));
    EXPECT_EQ(stored().splitSubnets(), (QStringList {QStringLiteral("172.16.0.0/12"), QStringLiteral("192.168.1.7")}))
        << "trimmed; no prefix kept as typed";
    EXPECT_EQ(page.fieldText(), QString()) << "a success empties the field";

    add(QStringLiteral("192.168.1.7"));
    EXPECT_EQ(page.fieldError(), QStringLiteral("Already in the list"));
    add(QStringLiteral("10.0.0.0/33"));
    EXPECT_EQ(page.fieldError(), QStringLiteral("Invalid format. Example: 192.168.0.0/16"));
    EXPECT_EQ(page.fieldText(), QStringLiteral("10.0.0.0/33")) << "the field keeps the text";
    add(QStringLiteral("   "));
    EXPECT_EQ(page.fieldError(), QStringLiteral("Invalid format. Example: 192.168.0.0/16")) << "empty: nothing changes";
    // Neither the duplicate nor the invalid nor the blank entry reached the store.
    EXPECT_EQ(stored().splitSubnets().size(), 2);
    EXPECT_EQ(stored().splitMode(), SplitMode::Include);

    add(QStringLiteral("10.0.0.0/8"));
    EXPECT_EQ(page.fieldError(), QString()) << "a success clears the error";
}

TEST_F(SplitPage, PresetsAppendOnlyWhatIsMissingAndTheListOutlivesModeChanges)
{
    page.setMode(2);
    settle();
    add(QStringLiteral("10.0.0.0/8"));
    page.applyPreset(1); // Local network
    settle();
    // The entry added by hand keeps its place at the front and the preset's networks follow it.
    EXPECT_EQ(stored().splitSubnets(), (QStringList {QStringLiteral("10.0.0.0/8"), QStringLiteral("192.168.0.0/16"),
                                                     QStringLiteral("172.16.0.0/12")}));
    page.applyPreset(1);
    settle();
    EXPECT_EQ(stored().splitSubnets().size(), 3) << "nothing twice";
    EXPECT_EQ(stored().splitMode(), SplitMode::Exclude) << "a preset never changes the mode";

    // Mode 0 sends everything through the tunnel and does not use the list, but switching to it
    // and back must not lose the entries.
    page.setMode(0);
    settle();
    page.setMode(2);
    settle();
    EXPECT_EQ(page.subnets().size(), 3) << "the list stays while the mode is all";

    page.removeSubnet(QStringLiteral("192.168.0.0/16"));
    settle();
    EXPECT_EQ(page.subnets(), (QStringList {QStringLiteral("10.0.0.0/8"), QStringLiteral("172.16.0.0/12")}));
    page.setMode(1);
    settle();
    // Clearing empties the list only; the mode chosen just before stays Include.
    page.clear();
    settle();
    EXPECT_TRUE(stored().splitSubnets().isEmpty());
    EXPECT_EQ(stored().splitMode(), SplitMode::Include);

    // Preset names follow the language in force when presets is called. English is restored
    // afterwards for the tests that compare texts.
    detail::setCurrentLanguage(AppLanguage::Russian);
    EXPECT_EQ(SplitPageModel::presets().at(1).name, QStringLiteral("Локальная сеть"));
    EXPECT_EQ(SplitPageModel::presets().at(0).networks.size(), 10);
    detail::setCurrentLanguage(AppLanguage::English);
}

TEST(PreferencesPage, LanguageRestartsOnlyOnAChangeOfTheResolvedLanguageAndSwitchesFollowTheService)
{
    // The shell's system language is English.
    LocaleNotifier &locale = screens::FakeShell::processWide().container().localeProvider();
    AutostartService &autostart = screens::FakeShell::processWide().container().autostartService();
    locale.select(QStringLiteral("en"));
    PreferencesPageModel page(locale, autostart);
    EXPECT_EQ(page.languageLabels(), (QStringList {QStringLiteral("System default"), QStringLiteral("Русский"),
                                                   QStringLiteral("English")}));
    EXPECT_EQ(page.languageIndex(), 2);

    // The root rebuilds on a change of the resolved language code.
    QString shown = locale.languageCode();
    int restarts = 0;
    // Stands in for the root window, counting a restart only when the resolved code differs from
    // the one last shown. From "en", choosing 0, 1, 1, 0 resolves to en, ru, ru, en and gives 0,
    // 1, 1, 2 restarts.
    const auto choose = [&](int index) {
        page.chooseLanguage(index);
        if (locale.languageCode() != shown)
            ++restarts;
        shown = locale.languageCode();
    };
    choose(0); // system default: English again
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(page.languageIndex(), 0);
    choose(1);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(currentLanguageCode(), QStringLiteral("ru"));
    choose(1);
    EXPECT_EQ(restarts, 1) << "the language already shown changes nothing";
    choose(0);
    EXPECT_EQ(restarts, 2) << "system default on an English system while Russian is shown";
    // Leaves the shared shell on an explicit English choice instead of the system default.
    locale.select(QStringLiteral("en"));

    EXPECT_FALSE(page.autoStart());
    EXPECT_FALSE(page.autoConnect());
    EXPECT_FALSE(page.startMinimized());
    page.setAutoStart(true);
    // Checked before settle: the page shows the new value without waiting for the service.
    EXPECT_TRUE(page.autoStart()) << "shown at once";
    settle();
    EXPECT_TRUE(autostart.autoStartEnabled()) << "the features panel reads the same flag";
    EXPECT_EQ(PreferencesPageModel(locale, autostart).autoStart(), true);
    // The service belongs to the shared shell, so the flag is switched off again and the write
    // awaited before the test ends.
    talvik::waitFor(autostart.setAutoStart(false));
}

class LoggingPage : public ::testing::Test {
protected:
    // The texts checked are the English ones, whichever test ran before.
    void SetUp() override { detail::setCurrentLanguage(AppLanguage::English); }

    // None of these nested folders exists at first, so opening has to create the parents too, and
    // clearing can be tried without a folder.
    QString logs() const { return folder.filePath(QStringLiteral("a/b/logs")); }

    QTemporaryDir folder;
    MemoryPreferencesStore preferences;
    RecordingProcessRunner processes;
    VirtualClock clock;
};

TEST_F(LoggingPage, TheSwitchStoresThePreferenceAndSwitchesTheWriterAtOnce)
{
    LogWriter writer(logs());
    LoggingPageModel page({preferences, processes, clock, logs(), &writer});
    EXPECT_FALSE(page.loggingEnabled()) << "off on a fresh installation";
    page.setLoggingEnabled(true);
    // No settle is needed here, since the switch acts on the writer within the call.
    EXPECT_TRUE(writer.enabled());
    EXPECT_EQ(preferences.boolean(QString::fromLatin1(kLoggingEnabledKey)), true);
    // A second page over the same preferences starts switched on, and switching it off reaches the
    // same writer.
    LoggingPageModel shownAgain({preferences, processes, clock, logs(), &writer});
    EXPECT_TRUE(shownAgain.loggingEnabled());
    shownAgain.setLoggingEnabled(false);
    EXPECT_FALSE(writer.enabled());
}

TEST_F(LoggingPage, OpeningCreatesTheFolderAndWaitsForTheFileManager)
{
    LoggingPageModel page({preferences, processes, clock, logs(), nullptr});
    page.openFolder();
    settle();
    EXPECT_TRUE(QDir(logs()).exists());
    ASSERT_EQ(processes.calls().size(), 1);
    // The expected command comes from the model's own function, so the test does not spell out a
    // file manager for each platform.
    const auto [program, arguments] = LoggingPageModel::openFolderCommand(logs());
    EXPECT_EQ(processes.calls().at(0).program, program);
    EXPECT_EQ(processes.calls().at(0).arguments, arguments);
    EXPECT_EQ(page.status(), QString()) << "an exit code is not examined";

    // Only a program that never started counts as a failure to open the folder.
    processes.setResponder([](const RecordingProcessRunner::Call &) {
        ProcessResult notStarted;
        notStarted.started = false;
        return notStarted;
    });
    page.openFolder();
    settle();
    EXPECT_EQ(page.status(), QStringLiteral("Couldn't open the folder"));
}

TEST_F(LoggingPage, ClearingSaysLogsClearedForTwoSecondsAlsoWithoutAFolder)
{
    LoggingPageModel page({preferences, processes, clock, logs(), nullptr});
    page.clearLogs();
    EXPECT_EQ(page.status(), QStringLiteral("Logs cleared")) << "a missing folder is already clear";
    // 1999 ms is still inside the two seconds; the 1 ms that follows completes them and removes
    // the text.
    clock.advance(1999ms);
    settle();
    EXPECT_EQ(page.status(), QStringLiteral("Logs cleared"));
    clock.advance(1ms);
    settle();
    EXPECT_EQ(page.status(), QString());

    ASSERT_TRUE(QDir().mkpath(logs() + QStringLiteral("/old")));
    for (const QString &name : {QStringLiteral("talvik-2026-03-01.log"), QStringLiteral("old/kept.log")}) {
        QFile file(logs() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    page.clearLogs();
    // The second clearing happens at 1500 ms, so its text lasts until 3500. The check comes at
    // 2500, after the first timer's end at 2000.
    clock.advance(1500ms);
    page.clearLogs();
    clock.advance(1000ms);
    settle();
    EXPECT_EQ(page.status(), QStringLiteral("Logs cleared")) << "the earlier timer does not cut the newer text short";
    // Clearing deletes the log directly in the folder and leaves the one in the subfolder alone.
    EXPECT_FALSE(QFile::exists(logs() + QStringLiteral("/talvik-2026-03-01.log")));
    EXPECT_TRUE(QFile::exists(logs() + QStringLiteral("/old/kept.log")));
}

TEST(AboutPage, TheCardFollowsTheLatestFinishedCheck)
{
    screens::FakeShell &shell = screens::FakeShell::processWide();
    auto check = shell.checkFinding(VersionInfo(QStringLiteral("1.5.0"), std::nullopt, false), 1s);
    // Declared before the page because the page's openUrl function keeps a reference to it.
    QList<QUrl> opened;
    AboutPageModel page({.updateCheck = check.get(),
                         .updateService = &shell.container().updateService(),
                         .applicationVersion = QString(),
                         .webSiteDomain = QStringLiteral("talvik.example"),
                         .openUrl = [&opened](QUrl url) { opened.append(url); }});
    EXPECT_EQ(page.version(), QStringLiteral("1.0.0")) << "a version that cannot be read";
    check->ensureStarted();
    EXPECT_EQ(page.offer(), QString()) << "no card while the first check runs";
    // The check runs on the shell's clock and takes one second, so only advancing that clock
    // finishes it.
    shell.clock().advance(1s);
    settle();
    EXPECT_EQ(page.offer(), QStringLiteral("Version 1.5.0 is available"));

    // No time passes after this call, so the second check is still running when the offer is read.
    page.checkForUpdates();
    EXPECT_EQ(page.offer(), QStringLiteral("Version 1.5.0 is available")) << "kept while the new check runs";

    page.openWebSite();
    EXPECT_EQ(opened, QList<QUrl> {QUrl(QStringLiteral("https://talvik.example"))});
}

} // namespace
