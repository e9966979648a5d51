#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace talvik {

class ApiClient;
class AuthNotifier;
class AutostartService;
class Clock;
class LocaleNotifier;
class LogWriter;
class MainViewState;
class PreferencesStore;
class ProcessRunner;
class SecurityService;
class TunnelView;
class VpnSettingsService;
class SignInSteps;
class UpdateCheck;
class UpdateService;

// The long-lived objects the user interface reaches through its QML
// singletons. The client fills it from its state container; the screenshot
// tool fills it with objects built on fake platform services. The objects
// must outlive every QML engine that uses them.
struct QmlServices {
    AuthNotifier *auth = nullptr;
    LocaleNotifier *locale = nullptr;
    UpdateCheck *updateCheck = nullptr;
    UpdateService *updateService = nullptr;
    Clock *clock = nullptr;
    // The main window's shared values, the tunnel, and what its panels call.
    MainViewState *mainView = nullptr;
    TunnelView *tunnel = nullptr;
    ApiClient *api = nullptr;
    SecurityService *security = nullptr;
    AutostartService *autostart = nullptr;
    VpnSettingsService *vpnSettings = nullptr;
    // The settings panel's: the preferences store (logging switch), the
    // process runner (opening the log folder), the web site's domain and the
    // support chat (outside links).
    PreferencesStore *preferences = nullptr;
    ProcessRunner *processes = nullptr;
    QString webSiteDomain;
    QString supportChatUrl;
    // The running log writer, switched by the Logging page; none where
    // nothing writes logs.
    LogWriter *logWriter = nullptr;
    // When set, outside links go here instead of the default browser (the
    // tests' record of what was opened).
    std::function<void(QUrl)> openUrl;
    // The flag-image service's base URL (deployment setting).
    QString flagImageBaseUrl;
    // When set, the panels measure latencies with this instead of the TCP
    // probe (the screenshot tool's fixed latencies).
    std::function<QCoro::Task<std::optional<int>>(QString hostAndPort)> latencyProbe;
    // When set, the sign-in screen asks these steps instead of `auth` (the
    // screenshot tool's scripted sign-in).
    SignInSteps *signInSteps = nullptr;
};

void setQmlServices(const QmlServices &services);
const QmlServices &qmlServices();

} // namespace talvik
