#include "ui/user_interface.h"

#include "app/app_container.h"
#include "app/autostart_service.h"
#include "app/logging/log_categories.h"
#include "app/main_view/main_view_state.h"
#include "app/update_check.h"
#include "app/update_service.h"
#include "services/security_service.h"
#include "services/vpn_settings.h"
#include "ui/state/qml_services.h"
#include "ui/state/tunnel_view.h"

#include <QDir>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QResource>
#include <QtQml/qqmlextensionplugin.h>

// The QML modules are static plug-ins linked into the program.
Q_IMPORT_QML_PLUGIN(Talvik_StatePlugin)
Q_IMPORT_QML_PLUGIN(Talvik_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Talvik_TitleBarPlugin)
Q_IMPORT_QML_PLUGIN(Talvik_LoginPlugin)
Q_IMPORT_QML_PLUGIN(Talvik_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Talvik_MainPlugin)
Q_IMPORT_QML_PLUGIN(Talvik_SplashPlugin)
Q_IMPORT_QML_PLUGIN(Talvik_AppPlugin)

namespace talvik {

namespace {

// Loads the faces of the typeface that the resources carry: regular, medium,
// semi-bold, bold and extra-bold, upright, the ones the interface's texts use
// (each file costs start-up time and memory, so no other is shipped). The
// family becomes the application's font, so every text uses it.
void loadTypeface()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    QDirIterator files(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
    QString family;
    while (files.hasNext()) {
        const QString file = files.next();
        // An uncompressed face is handed over where it lies in the program's
        // resources: a face loaded by name is read into memory, and read
        // again by the font engine, for as long as the program runs.
        const QResource resource(file);
        const int id = resource.compressionAlgorithm() == QResource::NoCompression
                           ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                               reinterpret_cast<const char *>(resource.data()), resource.size()))
                           : QFontDatabase::addApplicationFont(file);
        if (id < 0)
            qWarning("Could not load the font %s", qPrintable(file));
        else if (family.isEmpty())
            family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    qCDebug(lcApp, "Start: typeface loaded");
    if (family.isEmpty())
        return;
    QFont font = QGuiApplication::font();
    font.setFamilies({family});
    QGuiApplication::setFont(font);
}

} // namespace

void prepareUserInterface(QQmlEngine &engine, const QmlServices &services)
{
    loadTypeface();
    setQmlServices(services);
    engine.addImportPath(QStringLiteral("qrc:/"));
}

QmlServices qmlServicesOf(AppContainer &container, LogWriter &logWriter)
{
    QmlServices services;
    services.auth = &container.authStateProvider();
    services.locale = &container.localeProvider();
    services.updateCheck = &container.updateCheckProvider();
    services.updateService = &container.updateService();
    services.clock = container.platform().clock.get();
    services.mainView = &container.mainViewState();
    // Lives as long as the container, like the controller it shows.
    services.tunnel = new VpnNotifierTunnelView(container.vpnServiceProvider(), &container);
    services.api = &container.apiClient();
    services.security = &container.securityService();
    services.autostart = &container.autostartService();
    services.vpnSettings = &container.vpnSettingsService();
    services.preferences = container.platform().preferences.get();
    services.processes = container.platform().processRunner.get();
    services.webSiteDomain = container.platform().deployment.webSiteDomain;
    services.supportChatUrl = container.platform().deployment.supportChatUrl;
    services.logWriter = &logWriter;
    services.flagImageBaseUrl = container.platform().deployment.flagImageBaseUrl;
    return services;
}

QQuickWindow *loadUserInterface(QQmlApplicationEngine &engine, const QmlServices &services)
{
    prepareUserInterface(engine, services);
    engine.load(QUrl(QStringLiteral("qrc:/Talvik/App/TalvikApp.qml")));
    qCDebug(lcApp, "Start: interface loaded");
    return qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
}

} // namespace talvik
