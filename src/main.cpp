// The client's entry point: puts the shell together in a fixed order.

#include "api/tls_trust.h"
#include "app/app_container.h"
#include "app/auto_connect.h"
#include "app/autostart_service.h"
#include "app/launch_decision.h"
#include "app/logging/benchmark_marks.h"
#include "app/logging/log_categories.h"
#include "app/logging/log_folder.h"
#include "app/logging/log_writer.h"
#include "app/platform_services.h"
#include "app/single_instance.h"
#include "app/tray_service.h"
#include "app/wait_for.h"
#include "l10n/l10n.h"
#include "platform/qt/font_database_warm_up.h"
#include "platform/qt/interface_library.h"
#include "platform/qt/qt_system_info.h"
#include "platform/qt/quick_window_manager.h"
#include "platform/qt/settings_preferences_store.h"
#include "platform/qt/widget_system_tray.h"
#include "services/earlier_kill_switch.h"
#include "services/security_service.h"
#include "services/vpn_notifier.h"

#include "deployment_defaults.h"

#include <QApplication>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

using namespace talvik;

namespace {

const QString kTrayIcon = QStringLiteral(":/assets/images/tray_icon.ico");

// For the start-up benchmark only: the monotonic clock when another start
// asks this client to show its window, to time a first show.
void reportShowRequestsIfAsked(SingleInstance &instance)
{
    if (!benchmarkMarksAsked())
        return;
    QObject::connect(&instance, &SingleInstance::showRequested, &instance,
                     [] { printBenchmarkMark("show-requested"); });
}

// Another front end holds the per-user lock: a running client is asked to
// show its window; talvik-cli in the middle of a command makes this start
// fail with a message in the saved language.
int refuseSecondStart(SingleInstance &instance)
{
    if (instance.holderRole() == QLatin1String("cli")) {
        SettingsPreferencesStore preferences;
        QtSystemInfo systemInfo;
        loadSavedLocaleChoice(preferences, systemInfo);
        std::fprintf(stderr, "talvik: %s\n", qPrintable(l10n().appErrorCliRunning()));
        return 1;
    }
    instance.askRunningClientToShow();
    return 0;
}

// --version and --help are answered before the toolkit starts, so they work
// without a display (in a terminal, a package's checks, a chroot).
std::optional<int> answerInformationSwitch(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version") {
            std::printf("talvik %s\n", TALVIK_APPLICATION_VERSION);
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            std::printf("usage: talvik [--autoconnect] [--minimized]\n"
                        "  --autoconnect  resume the last connection once the window is ready\n"
                        "  --minimized    start hidden in the notification area\n"
                        "  --version      print the version\n");
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = answerInformationSwitch(argc, argv))
        return *answered;
    // The start-up steps leave debug lines (talvik.app.debug=true in
    // QT_LOGGING_RULES) whose times show where the start goes.
    qCDebug(lcApp, "Start: main entered");

    // 1. The toolkit comes first: everything after it may use the event loop.
    //    A QApplication, because the tray's context menu is a widget.
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvik"));
    QApplication::setApplicationName(QStringLiteral("Talvik VPN"));
    QApplication::setApplicationVersion(QStringLiteral(TALVIK_APPLICATION_VERSION));
    // Closing the window only hides it; the tray's "Quit" ends the process.
    QApplication::setQuitOnLastWindowClosed(false);
    qCDebug(lcApp, "Start: toolkit ready");

    // One client per user: a second start brings the first one's window up.
    SingleInstance instance(QStringLiteral("client"));
    if (!instance.tryAcquire())
        return refuseSecondStart(instance);

    PlatformServices platform;
    try {
        platform = systemPlatform();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "talvik: %s\n", error.what());
        return 1;
    }

    // The log file, when the user has asked for one, from here on. The writer
    // outlives everything that logs.
    LogWriter logWriter(logFolder());
    logWriter.setEnabled(platform.preferences->boolean(QString::fromLatin1(kLoggingEnabledKey)).value_or(false));
    logWriter.install();
    qCInfo(lcApp, "Talvik VPN %s starting", TALVIK_APPLICATION_VERSION);

    // TLS starts beside the window's making; a development CA named by the
    // deployment settings joins the system's roots there.
    startTlsInBackground(platform.deployment.extraCaFile, "talvik");

    // 2. The state container. Firewall rules a crashed run left behind are
    //    removed by the tunnel controller when it is made, and only when no
    //    tunnel runs: a tunnel the helper kept running is adopted with its
    //    rules put in force instead.
    AppContainer container(std::move(platform));
    // A kill switch that an earlier version kept among the preferences, where
    // no firewall rule obeyed it, becomes the protection flag (once).
    try {
        talvik::waitFor(adoptEarlierKillSwitch(*container.platform().preferences, container.securityService()));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "talvik: the earlier kill switch could not be taken over: %s\n", error.what());
    }
    qCDebug(lcApp, "Start: container made");

    // 3. The switches.
    const LaunchSwitches switches = readLaunchSwitches(QApplication::arguments());

    // 4. The saved language becomes current before any text is built.
    const QString localeChoice
        = loadSavedLocaleChoice(*container.platform().preferences, *container.platform().systemInfo);

    // 5. The state container (made in step 2), with the language holder seeded.
    container.overrideLocaleChoice(localeChoice);

    // 6.–7. The window manager (the window itself comes with the interface)
    //       and the tray icon: the icon first, then the tooltip.
    auto windowManager = std::make_unique<QuickWindowManager>();
    QuickWindowManager &window = *windowManager;
    auto tray = std::make_unique<WidgetSystemTray>();
    const QString &trayGlyph = container.platform().shell.trayGlyph;
    if (trayGlyph.isEmpty())
        tray->setIcon(kTrayIcon);
    else
        tray->setMonochromeIcon(trayGlyph);
    tray->setToolTip(l10n().trayTooltip());
    container.attachShell(std::move(windowManager), std::move(tray));

    // 8. The tray service follows the tunnel controller, which comes to life
    //    here: it adopts a tunnel an earlier process left running, follows the
    //    plug-in's stages and looks up the public address.
    container.trayService().init(container.vpnServiceProvider());
    qCDebug(lcApp, "Start: tray and tunnel controller ready");

    // 9. The start-up record follows the saved launch preferences (and the
    //    executable's current path).
    AutostartService &autostart = container.autostartService();
    talvik::waitFor(autostart.reconcile());

    // 10. The launch decision: each switch "or" its saved preference.
    const LaunchDecision launch
        = decideLaunch(switches, autostart.autoConnectEnabled(), autostart.startMinimizedEnabled());
    qCInfo(lcApp, "Launch: auto-connect %s, start minimised %s", launch.autoConnect ? "on" : "off",
           launch.startMinimized ? "on" : "off");

    // 11.–12. The user interface root, on this same container. The holders
    //         that start work of their own are made now, so the session's
    //         restore and the version check start at once. The window is
    //         prepared and shown unless the client starts hidden in the tray
    //         (a window never shown has no taskbar entry); then the interface
    //         library is loaded and the interface built only when the window
    //         is first shown, so a client that lives in the tray does not
    //         carry Qt Quick. With auto-connect, the last connection is
    //         resumed a little later.
    container.authStateProvider();
    container.updateCheckProvider();
    container.mainViewState();
    std::unique_ptr<BuiltInterface> userInterface;
    FontDatabaseWarmUp fonts;
    const auto buildInterface = [&userInterface, &container, &logWriter, &fonts]() -> QWindow * {
        // The fonts are read beside the library's loading and the engine's
        // making; the first text of the window needs them.
        fonts.start();
        try {
            userInterface = buildInterfaceFromLibrary(container, logWriter);
        } catch (const InterfaceLoadError &error) {
            std::fprintf(stderr, "talvik: the user interface could not be loaded: %s\n", error.what());
            QCoreApplication::exit(1);
            return nullptr;
        }
        return userInterface->window();
    };
    if (launch.startMinimized) {
        window.buildOnFirstShow(buildInterface);
    } else {
        QWindow *root = buildInterface();
        if (!root)
            return 1;
        window.attach(root);
        window.prepare();
        window.showAndFocus();
    }
    reportShowRequestsIfAsked(instance);
    QObject::connect(&instance, &SingleInstance::showRequested, &window, &QuickWindowManager::showAndFocus);
    if (launch.autoConnect) {
        scheduleAutoconnect(*container.platform().clock, &container,
                            [&container] { return container.vpnServiceProvider().autoConnectLastServer(); });
    }

    const int exitCode = QApplication::exec();
    qCInfo(lcApp, "Exiting with code %d", exitCode);
    return exitCode;
}
