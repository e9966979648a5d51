/*
 * Builds the client's container over in-memory platform services and hands out what the screens
 * need from it. The container owns the services, the virtual clock included; the shell keeps only
 * a plain pointer to that clock. Version checks and the QML services borrow from the shell, so it
 * must outlive them. Answers with a delay wait on the virtual clock and come only once someone
 * moves it.
 */
#include "fake_shell.h"

#include "fake_main_view.h"
#include "fake_tunnel_view.h"

#include "l10n/l10n.h"
#include "platform/fake/fake_adapter_stats.h"
#include "platform/fake/fake_firewall.h"
#include "platform/fake/fake_tunnel_plugin.h"
#include "platform/fake/fixed_system_info.h"
#include "platform/fake/memory_autostart_entry.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/fake/recording_process_runner.h"
#include "platform/shell_platform.h"

namespace talvik::screens {

namespace {

// Port 9 (discard) on loopback: nothing answers, connections fail at once.
const QString closedHost = QStringLiteral("127.0.0.1:9");
const QString closedUrl = QStringLiteral("http://127.0.0.1:9");

// A new outside address in DeploymentSettings must be set here as well, or scenes would use its
// default.
DeploymentSettings loopbackDeployment()
{
    DeploymentSettings settings;
    settings.apiHost = closedHost;
    settings.fallbackUrls = closedUrl + QStringLiteral("/v1");
    settings.webSiteDomain = QStringLiteral("localhost");
    settings.supportChatUrl = closedUrl;
    settings.publicIpUrl = closedUrl;
    settings.connectivityCheckUrls = {closedUrl};
    settings.flagImageBaseUrl = closedUrl;
    return settings;
}

QCoro::Task<VersionInfo> neverAnswer(Clock *clock)
{
    // Virtual time stands still unless moved, so the version below is reached only after 24
    // virtual hours.
    co_await clock->sleep(std::chrono::hours(24));
    co_return VersionInfo();
}

QCoro::Task<VersionInfo> answerAfter(Clock *clock, VersionInfo version, std::chrono::milliseconds delay)
{
    // A zero delay does not touch the clock, so the answer needs no one to move the time.
    if (delay > std::chrono::milliseconds(0))
        co_await clock->sleep(delay);
    co_return version;
}

} // namespace

FakeShell::FakeShell(AppLanguage language)
{
    PlatformServices services;
    auto clock = std::make_unique<VirtualClock>();
    // Taken before the clock moves into the services; the object itself stays where it is, so this
    // pointer holds as long as the container does.
    m_clock = clock.get();
    auto system = std::make_unique<FixedSystemInfo>();
    system->language = languageCode(language);
    services.tunnel.plugin = std::make_unique<FakeTunnelPlugin>(*clock);
    services.tunnel.adapterStats = std::make_unique<FakeAdapterStats>(*clock);
    services.tunnel.firewall = std::make_unique<FakeFirewall>();
    services.clock = std::move(clock);
    services.secureStore = std::make_unique<MemorySecureStore>();
    services.preferences = std::make_unique<MemoryPreferencesStore>();
    services.processRunner = std::make_unique<RecordingProcessRunner>();
    services.shell = systemShellPlatform(*services.processRunner);
    // Switching autostart in a scene must not touch this machine's own
    // start-up records.
    services.shell.autostart = std::make_unique<MemoryAutostartEntry>();
    services.systemInfo = std::move(system);
    services.deployment = loopbackDeployment();
    m_container = std::make_unique<AppContainer>(std::move(services));
    // The container's locale and the language behind l10n() are set separately; the latter is not
    // part of the shell, so the shell built last decides it.
    m_container->overrideLocaleChoice(languageCode(language));
    detail::setCurrentLanguage(language);
}

FakeShell &FakeShell::processWide()
{
    // Made on first use and never deleted, so no destructor runs at the program's exit.
    static auto *shell = new FakeShell(AppLanguage::English);
    return *shell;
}

QString FakeShell::unreachableInstallerUrl()
{
    return QStringLiteral("https://localhost:9/talvik-setup.exe");
}

std::unique_ptr<UpdateCheck> FakeShell::checkThatNeverEnds()
{
    Clock *clock = m_clock;
    return std::make_unique<UpdateCheck>([clock] { return neverAnswer(clock); },
                                         *m_container->platform().systemInfo);
}

std::unique_ptr<UpdateCheck> FakeShell::checkFinding(const VersionInfo &latest,
                                                     std::chrono::milliseconds delay)
{
    Clock *clock = m_clock;
    // Version and delay are copied into the function, since the check may ask after the caller's
    // are gone.
    return std::make_unique<UpdateCheck>([clock, latest, delay] { return answerAfter(clock, latest, delay); },
                                         *m_container->platform().systemInfo);
}

// The result points into the arguments and the container, so they must outlive it.
QmlServices FakeShell::services(UpdateCheck &check, FakeMainView &mainView, FakeTunnelView &tunnel)
{
    QmlServices services;
    services.auth = &m_container->authStateProvider();
    services.locale = &m_container->localeProvider();
    services.updateCheck = &check;
    services.updateService = &m_container->updateService();
    services.clock = m_clock;
    services.mainView = &mainView.state();
    services.tunnel = &tunnel;
    services.api = &m_container->apiClient();
    services.security = &m_container->securityService();
    services.autostart = &m_container->autostartService();
    services.vpnSettings = &m_container->vpnSettingsService();
    services.flagImageBaseUrl = m_container->platform().deployment.flagImageBaseUrl;
    services.preferences = m_container->platform().preferences.get();
    services.processes = m_container->platform().processRunner.get();
    services.webSiteDomain = m_container->platform().deployment.webSiteDomain;
    services.supportChatUrl = m_container->platform().deployment.supportChatUrl;
    // Outside links open nothing.
    services.openUrl = [](const QUrl &) {};
    // The probe keeps a pointer, so it reads the table as it stands at each call.
    FakeMainView *view = &mainView;
    services.latencyProbe = [view](QString host) { return view->probe(host); };
    return services;
}

} // namespace talvik::screens
