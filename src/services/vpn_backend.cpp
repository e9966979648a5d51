/*
 * Joins the API client, the network probe and the public-IP lookup behind the one interface the
 * tunnel controller uses. Backend operations pass straight to the client, while the tunnel probe
 * and the failure diagnosis go to the network probe. The probe addresses are fixed at
 * construction, in the order in which they are tried.
 */
#include "services/vpn_backend.h"

#include "api/api_client.h"
#include "api/api_endpoints.h"
#include "api/public_ip.h"
#include "platform/deployment_settings.h"
#include "services/network_probe.h"

namespace talvik {

// The client, probe and clock are held by reference, so they must outlive this object.
ApiVpnBackend::ApiVpnBackend(ApiClient &api, NetworkProbe &probe, Clock &clock, QString publicIpUrl,
                             QStringList tunnelProbeUrls)
    : m_api(api)
    , m_probe(probe)
    , m_clock(clock)
    , m_publicIpUrl(std::move(publicIpUrl))
    , m_tunnelProbeUrls(std::move(tunnelProbeUrls))
{
}

QStringList ApiVpnBackend::tunnelProbeUrls(const DeploymentSettings &deployment,
                                           const ApiEndpoints &endpoints)
{
    QStringList urls;
    if (!deployment.connectivityCheckUrls.isEmpty())
        urls.append(deployment.connectivityCheckUrls.first());
    QString health = endpoints.defaultBaseUrl();
    if (!health.isEmpty()) {
        // Drops one trailing slash, so a base ending in "/v1/" gives "/v1/health", not
        // "/v1//health".
        if (health.endsWith(QLatin1Char('/')))
            health.chop(1);
        urls.append(health + QStringLiteral("/health"));
    }
    return urls;
}

QCoro::Task<QJsonObject> ApiVpnBackend::addDevice(QString name, QString publicKey)
{
    // Hands back the client's own task; a failure reaches whoever awaits it.
    return m_api.addDevice(std::move(name), std::move(publicKey));
}

QCoro::Task<WgCredentials> ApiVpnBackend::getCredentials(QString deviceId, QString nodeId)
{
    return m_api.getCredentials(std::move(deviceId), std::move(nodeId));
}

QCoro::Task<WgCredentials> ApiVpnBackend::getCredentialsForRegion(QString deviceId, QString regionSlug,
                                                                  std::optional<QString> excludeNodeId)
{
    return m_api.getCredentialsForRegion(std::move(deviceId), std::move(regionSlug),
                                         std::move(excludeNodeId));
}

QCoro::Task<QList<Region>> ApiVpnBackend::getRegions()
{
    return m_api.getRegions();
}

QCoro::Task<QList<Server>> ApiVpnBackend::getServers()
{
    return m_api.getServers();
}

std::optional<QList<Region>> ApiVpnBackend::getRegionsCached() const
{
    return m_api.getRegionsCached();
}

std::optional<QList<Server>> ApiVpnBackend::getServersCached() const
{
    return m_api.getServersCached();
}

QCoro::Task<QString> ApiVpnBackend::getCurrentIp()
{
    // The qualifier selects the free function; the bare name would find this member.
    return talvik::getCurrentIp(m_clock, m_networkOwner, m_publicIpUrl);
}

QCoro::Task<bool> ApiVpnBackend::probeThroughTunnel()
{
    // The coroutine keeps its own list, so the loop's iterators and url do not depend on the
    // member across suspensions.
    const QStringList urls = m_tunnelProbeUrls;
    for (const QString &url : urls) {
        const bool answered = co_await m_probe.reachable(QUrl(url));
        // The first answer ends the search; an empty list gives false.
        if (answered)
            co_return true;
    }
    co_return false;
}

QCoro::Task<QString> ApiVpnBackend::describeNetworkFailure()
{
    const NetworkStatus status = co_await m_probe.check();
    co_return NetworkProbe::describe(status);
}

} // namespace talvik
