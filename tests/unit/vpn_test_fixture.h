#pragma once

// A tunnel controller wired to in-memory doubles and a virtual clock, for the
// tests of connecting, supervision, the session and overlapping requests.

#include "api/request_failure.h"
#include "models/wg_credentials.h"
#include "platform/clock.h"
#include "platform/fake/fake_adapter_stats.h"
#include "platform/fake/fake_firewall.h"
#include "platform/fake/fake_tunnel_plugin.h"
#include "platform/fake/memory_secure_store.h"
#include "platform/fake/virtual_clock.h"
#include "services/auth_service.h"
#include "services/security_service.h"
#include "services/vpn_backend.h"
#include "services/vpn_notifier.h"
#include "services/vpn_settings.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <gtest/gtest.h>

// Members are copied to a local before co_return: GCC 12 moves from a
// co_returned member as if it were a local.

#include <functional>
#include <memory>

namespace talvik::test {

using namespace std::chrono_literals;

// The backend as the controller sees it, scripted by the test.
class FakeVpnBackend final : public VpnBackend {
public:
    struct CredentialsCall {
        QString deviceId;
        QString nodeId;     // node requests
        QString regionSlug; // region requests
        std::optional<QString> excludeNodeId;
    };

    explicit FakeVpnBackend(Clock &clock) : m_clock(clock) {}

    // Answers a credentials request or throws; by default credentials for
    // node "node-a" of region "de".
    std::function<WgCredentials(const CredentialsCall &)> credentials = [](const CredentialsCall &) {
        return sampleCredentials(QStringLiteral("node-a"));
    };
    milliseconds credentialsDelay {0};
    QList<CredentialsCall> credentialsCalls;

    QList<QString> registeredKeys;
    // How long each registration takes to answer, in order of the calls;
    // at once when the list has run out.
    QList<milliseconds> addDeviceDelays;
    // Replaces the registration's answer when set.
    std::optional<QJsonObject> addDeviceAnswer;
    QList<Region> regions;
    QList<Server> servers;
    std::optional<QList<Region>> cachedRegions;
    std::optional<QList<Server>> cachedServers;
    bool listsUnreachable = false;
    QString currentIp = QStringLiteral("198.51.100.7");
    // How long each address lookup takes to answer.
    milliseconds ipLookupDelay = 0ms;
    int ipLookups = 0;
    bool probeAnswers = true;
    int probes = 0;
    int diagnoses = 0;

    static WgCredentials sampleCredentials(const QString &nodeId)
    {
        return WgCredentials::fromJson({{"server_pubkey", "c2VydmVyLXB1YmtleS1mb3ItdGVzdHMtMzItYnl0ZXM="},
                                        {"endpoint", "203.0.113.5:51820"},
                                        {"client_ip", "10.66.0.2/32"},
                                        {"node_id", nodeId},
                                        {"node_name", "Node " + nodeId},
                                        {"region_slug", "de"}});
    }
    static RequestFailure unreachable()
    {
        return RequestFailure(FailureKind::ConnectionError, "GET", QStringLiteral("https://api.test/v1/x"),
                              QStringLiteral("Connection refused"));
    }
    static RequestFailure answered(int status, QByteArray body = {})
    {
        return RequestFailure::badResponse("GET", QStringLiteral("https://api.test/v1/credentials"), status,
                                           std::move(body));
    }

    QCoro::Task<QJsonObject> addDevice(QString, QString publicKey) override
    {
        registeredKeys.append(publicKey);
        const QString id = QStringLiteral("dev-new-%1").arg(registeredKeys.size());
        if (!addDeviceDelays.isEmpty())
            co_await m_clock.sleep(addDeviceDelays.takeFirst());
        if (addDeviceAnswer) {
            const QJsonObject scripted = *addDeviceAnswer;
            co_return scripted;
        }
        co_return QJsonObject{{"device", QJsonObject{{"id", id}}}};
    }
    QCoro::Task<WgCredentials> getCredentials(QString deviceId, QString nodeId) override
    {
        const CredentialsCall call{deviceId, nodeId, {}, std::nullopt};
        const WgCredentials result = co_await answer(call);
        co_return result;
    }
    QCoro::Task<WgCredentials> getCredentialsForRegion(QString deviceId, QString slug,
                                                       std::optional<QString> exclude) override
    {
        const CredentialsCall call{deviceId, {}, slug, exclude};
        const WgCredentials result = co_await answer(call);
        co_return result;
    }
    QCoro::Task<QList<Region>> getRegions() override
    {
        if (listsUnreachable)
            throw unreachable();
        const QList<Region> answer = regions;
        co_return answer;
    }
    QCoro::Task<QList<Server>> getServers() override
    {
        if (listsUnreachable)
            throw unreachable();
        const QList<Server> answer = servers;
        co_return answer;
    }
    std::optional<QList<Region>> getRegionsCached() const override { return cachedRegions; }
    std::optional<QList<Server>> getServersCached() const override { return cachedServers; }
    QCoro::Task<QString> getCurrentIp() override
    {
        ++ipLookups;
        if (ipLookupDelay > 0ms)
            co_await m_clock.sleep(ipLookupDelay);
        const QString answer = currentIp;
        co_return answer;
    }
    QCoro::Task<bool> probeThroughTunnel() override
    {
        ++probes;
        const bool answer = probeAnswers;
        co_return answer;
    }
    QCoro::Task<QString> describeNetworkFailure() override
    {
        ++diagnoses;
        co_return QStringLiteral("network diagnosis");
    }

private:
    QCoro::Task<WgCredentials> answer(CredentialsCall call)
    {
        credentialsCalls.append(call);
        if (credentialsDelay.count() > 0)
            co_await m_clock.sleep(credentialsDelay);
        co_return credentials(call);
    }

    Clock &m_clock;
};

inline Server sampleServer(const QString &id)
{
    return Server(id, "Server " + id, QStringLiteral("Frankfurt"), QStringLiteral("DE"), QStringLiteral("203.0.113.5"));
}

inline Region sampleRegion(const QString &slug, bool available = true)
{
    return Region::fromJson({{"slug", slug},
                             {"display_name", "Region " + slug},
                             {"country_code", "DE"},
                             {"is_available", available}});
}

// 32 zero bytes in Base64: a syntactically valid private key.
inline const QString kTestPrivateKey = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");

class VpnFixture : public ::testing::Test {
public: // the doubles are reached from case tables too
    void SetUp() override
    {
        store.values().insert(QString(kDeviceIdKey), QStringLiteral("dev-1"));
        store.values().insert(QString(kPrivateKeyKey), kTestPrivateKey);
        tunnel.stageFollowsTunnel = true;
        // Traffic flows at once, so the confirmation ends in its first pass
        // unless a test says otherwise.
        stats.traffic = {1200, 800};
    }

    void TearDown() override
    {
        if (notifier)
            notifier->dispose();
        settle();
    }

    // Makes the controller and lets its start-up run.
    VpnNotifier &make(bool lookUpAddressAtStart = true)
    {
        notifier = std::make_unique<VpnNotifier>(VpnNotifier::Dependencies{
            auth, backend, tunnel, security, settings, stats, store, clock, lookUpAddressAtStart});
        QObject::connect(notifier.get(), &VpnNotifier::stateChanged,
                         [this](const VpnState &, const VpnState &next) { published.append(next); });
        settle();
        return *notifier;
    }

    // Lets everything due now run (queued resumptions included).
    void settle()
    {
        for (int i = 0; i < 10; ++i)
            clock.advance(0ms);
    }

    // Moves time on in small steps: VirtualClock::advance does not run work
    // that a resumed coroutine queues (a signal it emits) before it picks the
    // next timer, so a long single advance could skip past such work.
    void advance(milliseconds step)
    {
        while (step > 50ms) {
            clock.advance(50ms);
            settle();
            step -= 50ms;
        }
        clock.advance(step);
        settle();
    }

    // Starts an operation without waiting; the flag turns true when it ends.
    std::shared_ptr<bool> start(QCoro::Task<> task)
    {
        auto done = std::make_shared<bool>(false);
        QCoro::connect(std::move(task), notifier.get(), [done] { *done = true; });
        settle();
        return done;
    }

    // Runs an operation to its end, advancing virtual time as it waits.
    void run(QCoro::Task<> task, milliseconds limit = 60s)
    {
        const auto done = start(std::move(task));
        for (milliseconds spent {0}; !*done && spent < limit; spent += 100ms)
            advance(100ms);
        ASSERT_TRUE(*done) << "operation did not end within " << limit.count() << " ms";
    }

    const VpnState &state() const { return notifier->state(); }

    QList<VpnStatus> statuses() const
    {
        QList<VpnStatus> result;
        for (const VpnState &s : published)
            result.append(s.status());
        return result;
    }

    VirtualClock clock;
    MemorySecureStore store;
    AuthService auth {store};
    FakeVpnBackend backend {clock};
    FakeTunnelPlugin tunnel {clock};
    FakeFirewall firewall;
    SecurityService security {store, firewall};
    VpnSettingsService settings {store};
    FakeAdapterStats stats {clock};
    std::unique_ptr<VpnNotifier> notifier;
    QList<VpnState> published;
};

} // namespace talvik::test
