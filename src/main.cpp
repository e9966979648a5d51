// The client's entry point: puts the shell together in a fixed order.

#include "api/tls_trust.h"
#include "app/app_container.h"
#include "app/auto_connect.h"
#include "app/launch_decision.h"
#include "app/platform_services.h"
#include "app/wait_for.h"
#include "services/security_service.h"
#include "services/vpn_notifier.h"
#include "l10n/l10n.h"
#include "l10n/locale_notifier.h"

#include "deployment_defaults.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

using namespace talvik;

int main(int argc, char *argv[])
{
    // 1. The toolkit comes first: everything after it may use the event loop.
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Talvik"));
    QGuiApplication::setApplicationName(QStringLiteral("Talvik VPN"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TALVIK_APPLICATION_VERSION));

    PlatformServices platform;
    try {
        platform = systemPlatform();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "talvik: %s\n", error.what());
        return 1;
    }

    // A development CA named by the deployment settings joins the system's roots.
    if (!platform.deployment.extraCaFile.isEmpty() && !trustExtraCaFile(platform.deployment.extraCaFile))
        std::fprintf(stderr, "talvik: no certificate in %s\n", qPrintable(platform.deployment.extraCaFile));

    // 2. Firewall rules a crashed run left behind go first, so the computer has
    //    its network back even if the user never connects. (The security
    //    service lives in the container, which is made right after; nothing
    //    else has run in between.)
    AppContainer container(std::move(platform));
    talvik::waitFor(container.securityService().removeAll());

    // 3. The switches.
    const LaunchSwitches switches = readLaunchSwitches(QGuiApplication::arguments());

    // 4. The saved language becomes current before any text is built.
    const QString localeChoice
        = loadSavedLocaleChoice(*container.platform().preferences, *container.platform().systemInfo);

    // 5. The state container (made in step 2), with the language holder seeded.
    container.overrideLocaleChoice(localeChoice);

    // 6.–7. Window manager and tray icon: arrive with the application shell.
    // 8. The tunnel controller comes to life: it adopts a tunnel an earlier
    //    process left running, follows the plug-in's stages and looks up the
    //    public address. (The tray service will subscribe to it here.)
    container.vpnServiceProvider();
    // 9. Start-up registry value: arrives with the autostart service.

    // 10. The launch decision: each switch "or" its saved preference.
    const PreferencesStore &preferences = *container.platform().preferences;
    const LaunchDecision launch
        = decideLaunch(switches, preferences.boolean(QStringLiteral("auto_connect")).value_or(false),
                       preferences.boolean(QStringLiteral("start_minimized")).value_or(false));

    // 11. The user interface root.
    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Talvik/App/TalvikApp.qml")));

    // 12. Show the window unless the client starts hidden; then, with
    //     auto-connect, resume the last connection a little later.
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0))) {
        if (!launch.startMinimized) {
            window->show();
            window->requestActivate();
        }
    }
    if (launch.autoConnect) {
        scheduleAutoconnect(*container.platform().clock, &container,
                            [&container] { return container.vpnServiceProvider().autoConnectLastServer(); });
    }

    return QGuiApplication::exec();
}
