#pragma once

#include "api/api_client.h"
#include "api/api_endpoints.h"
#include "platform/deployment_settings.h"
#include "services/network_probe.h"
#include "services/vpn_backend.h"

#include "local_service.h"

#include <memory>

namespace talvik::test {

// The tunnel controller's backend seam over a running talvik-service: an
// endpoint registry whose working endpoint is the service (the API host
// "localhost" itself is dead), the HTTP pipeline, the network probe, and the
// seam with the service's public-IP echo and the given connectivity checks.
struct LocalBackend {
    LocalBackend(LocalService &service, SecureStore &secure, PreferencesStore &preferences,
                 TunnelPlugin &tunnel, Clock &clock, const QStringList &connectivityCheckUrls)
    {
        DeploymentSettings deployment = DeploymentSettings::compiledDefaults();
        deployment.apiHost = QStringLiteral("localhost");
        deployment.fallbackUrls = service.ipBaseUrl();
        endpoints = std::make_unique<ApiEndpoints>(preferences, deployment);
        endpoints->load();
        endpoints->markWorking(service.ipBaseUrl());
        api = std::make_unique<ApiClient>(secure, preferences, *endpoints, clock);
        probe = std::make_unique<NetworkProbe>(*endpoints, tunnel, clock, QStringList {});
        backend = std::make_unique<ApiVpnBackend>(
            *api, *probe, clock, QStringLiteral("https://127.0.0.1:%1/ip").arg(service.port()),
            connectivityCheckUrls);
    }

    std::unique_ptr<ApiEndpoints> endpoints;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<NetworkProbe> probe;
    std::unique_ptr<ApiVpnBackend> backend;
};

} // namespace talvik::test
