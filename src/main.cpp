// The client's entry point: puts the shell together in a fixed order.

#include "api/tls_trust.h"
#include "app/app_container.h"
#include "app/launch_decision.h"
#include "app/platform_services.h"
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
    } catch (const DeploymentError &error) {
        std::fprintf(stderr, "talvik: %s\n", error.what());
        return 1;
    }

    // A development CA named by the deployment settings joins the system's roots.
    if (!platform.deployment.extraCaFile.isEmpty() && !trustExtraCaFile(platform.deployment.extraCaFile))
        std::fprintf(stderr, "talvik: no certificate in %s\n", qPrintable(platform.deployment.extraCaFile));

    // 2. Firewall clean-up of rules a crashed run left behind: arrives with the
    //    security service.

    // 3. The switches.
    const LaunchSwitches switches = readLaunchSwitches(QGuiApplication::arguments());

    // 4. The saved language becomes current before any text is built.
    const QString localeChoice = loadSavedLocaleChoice(*platform.preferences, *platform.systemInfo);

    // 5. The one state container, with the language holder seeded.
    AppContainer container(std::move(platform));
    container.overrideLocaleChoice(localeChoice);

    // 6.–8. Window manager, tray icon and tray service (which creates the
    //       tunnel controller): arrive with the application shell.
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

    // 12. Show the window unless the client starts hidden.
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0))) {
        if (!launch.startMinimized) {
            window->show();
            window->requestActivate();
        }
    }
    // The delayed auto-connect (launch.autoConnect) arrives with the tunnel
    // controller.

    return QGuiApplication::exec();
}
