#pragma once

#include "api/api_client.h"
#include "api/api_endpoints.h"
#include "platform/deployment_settings.h"
#include "platform/fake/fake_tunnel_plugin.h"
#include "platform/fake/memory_preferences_store.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/qt/event_loop_clock.h"
#include "services/auth_notifier.h"
#include "services/auth_service.h"
#include "services/network_probe.h"

#include "local_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace talvik::test {

// Runs the event loop until `done` or 20 seconds have passed.
inline void spinUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(20'000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// The application's sign-in state over a real talvik-service on loopback.
// Only the service's address is reachable: the API host's own name is
// "localhost" on a dead port and the probe has no public pages. The caller
// trusts the test certificate authority first.
struct LocalSignIn {
    LocalSignIn()
    {
        endpoints.load();
        endpoints.markWorking(service.namedBaseUrl());
        spinUntil([this] { return !auth.isRestoring(); });
    }

    static DeploymentSettings deploymentFor(const LocalService &service)
    {
        DeploymentSettings deployment = DeploymentSettings::compiledDefaults();
        deployment.apiHost = QStringLiteral("localhost");
        deployment.fallbackUrls = service.namedBaseUrl();
        return deployment;
    }

    LocalService service;
    MemorySecureStore secure;
    MemoryPreferencesStore preferences;
    EventLoopClock networkClock;
    FakeTunnelPlugin tunnel;
    ApiEndpoints endpoints {preferences, deploymentFor(service)};
    ApiClient api {secure, preferences, endpoints, networkClock};
    NetworkProbe probe {endpoints, tunnel, networkClock, QStringList {}};
    AuthService authService {secure};
    AuthNotifier auth {authService, api, probe};
};

} // namespace talvik::test
