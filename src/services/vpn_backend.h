#pragma once

#include "models/region.h"
#include "models/server.h"
#include "models/wg_credentials.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvik {

class ApiClient;
class ApiEndpoints;
class Clock;
class NetworkProbe;
struct DeploymentSettings;

// Everything the tunnel controller asks of the network besides the tunnel
// itself: the backend operations it uses, the public-IP lookup, the probes
// through the tunnel and the diagnosis of a network failure. The backend
// operations throw as ApiClient's do; the other three never throw.
class VpnBackend {
public:
    virtual ~VpnBackend() = default;

    virtual QCoro::Task<QJsonObject> addDevice(QString name, QString publicKey) = 0;
    virtual QCoro::Task<WgCredentials> getCredentials(QString deviceId, QString nodeId) = 0;
    virtual QCoro::Task<WgCredentials> getCredentialsForRegion(QString deviceId, QString regionSlug,
                                                               std::optional<QString> excludeNodeId)
        = 0;
    virtual QCoro::Task<QList<Region>> getRegions() = 0;
    virtual QCoro::Task<QList<Server>> getServers() = 0;
    virtual std::optional<QList<Region>> getRegionsCached() const = 0;
    virtual std::optional<QList<Server>> getServersCached() const = 0;

    // The public address, "" when it cannot be found out.
    virtual QCoro::Task<QString> getCurrentIp() = 0;
    // Whether any probe address answers (any HTTP status), tried in order.
    virtual QCoro::Task<bool> probeThroughTunnel() = 0;
    // The one-sentence diagnosis of where the network breaks, in the current
    // language.
    virtual QCoro::Task<QString> describeNetworkFailure() = 0;
};

// The real thing: the backend client, the network probe and the public-IP
// echo service.
class ApiVpnBackend final : public VpnBackend {
public:
    ApiVpnBackend(ApiClient &api, NetworkProbe &probe, Clock &clock, QString publicIpUrl,
                  QStringList tunnelProbeUrls);

    // The probe addresses: the first connectivity-check page, then the health
    // page under the built-in default API base URL (not the active endpoint,
    // which may be an address only reachable outside the tunnel).
    static QStringList tunnelProbeUrls(const DeploymentSettings &deployment, const ApiEndpoints &endpoints);

    QCoro::Task<QJsonObject> addDevice(QString name, QString publicKey) override;
    QCoro::Task<WgCredentials> getCredentials(QString deviceId, QString nodeId) override;
    QCoro::Task<WgCredentials> getCredentialsForRegion(QString deviceId, QString regionSlug,
                                                       std::optional<QString> excludeNodeId) override;
    QCoro::Task<QList<Region>> getRegions() override;
    QCoro::Task<QList<Server>> getServers() override;
    std::optional<QList<Region>> getRegionsCached() const override;
    std::optional<QList<Server>> getServersCached() const override;
    QCoro::Task<QString> getCurrentIp() override;
    QCoro::Task<bool> probeThroughTunnel() override;
    QCoro::Task<QString> describeNetworkFailure() override;

private:
    ApiClient &m_api;
    NetworkProbe &m_probe;
    Clock &m_clock;
    QString m_publicIpUrl;
    QStringList m_tunnelProbeUrls;
    // Parent of the public-IP lookups' network access managers.
    QObject m_networkOwner;
};

} // namespace talvik
