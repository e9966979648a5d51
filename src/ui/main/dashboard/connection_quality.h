#pragma once

#include "app/main_view/latency_table.h"
#include "models/server.h"
#include "platform/clock.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace talvik {

// The verdict on a connection's latency.
enum class QualityVerdict { NoConnection, Measuring, Excellent, Good, Weak };

// Not connected, not measured yet, below 60 ms, below 120 ms, the rest.
QualityVerdict qualityVerdict(bool connected, std::optional<int> latency);
// The indicator's line in the current language ("Good · 72 ms").
QString qualityText(QualityVerdict verdict, std::optional<int> latency);
// How much of the bar is filled: 0, 1, 0.66 or 0.33.
double qualityFill(QualityVerdict verdict);

// The connection quality indicator under the server or region card. While
// the tunnel is connected it measures the TCP connect time to the server at
// once and then every 10 seconds, writes each result (or its failure) into
// the server latency table, and shows the verdict on the latency the table
// holds for the server, or on the initial latency until the table has one.
// A new server id or a change of the connected flag restarts the
// measurements; a new record with the same id does not.
class ConnectionQualityModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(ConnectionQualityModel)
    // The server to measure, in one value so that its id and endpoint always
    // change together: "id" (the latency table's key) and "endpoint"
    // ("host:port"; empty when it has none).
    Q_PROPERTY(QVariantMap server READ serverMap WRITE setServerMap NOTIFY inputsChanged)
    Q_PROPERTY(bool connected READ connected WRITE setConnected NOTIFY inputsChanged)
    // Milliseconds or undefined.
    Q_PROPERTY(QVariant initialLatency READ initialLatencyVariant WRITE setInitialLatencyVariant NOTIFY
                   inputsChanged)
    Q_PROPERTY(Verdict verdict READ verdictForQml NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(double fill READ fill NOTIFY changed)

public:
    enum Verdict {
        NoConnection = int(QualityVerdict::NoConnection),
        Measuring = int(QualityVerdict::Measuring),
        Excellent = int(QualityVerdict::Excellent),
        Good = int(QualityVerdict::Good),
        Weak = int(QualityVerdict::Weak),
    };
    Q_ENUM(Verdict)

    // Measures the TCP connect time to an endpoint ("host:port"), in whole
    // milliseconds or nothing on failure; never throws.
    using Probe = std::function<QCoro::Task<std::optional<int>>(QString endpoint)>;

    static constexpr milliseconds kProbeInterval {10000};

    // For QML: the user interface's clock, its server latency table and the
    // TCP probe. Measuring starts once QML has set the inputs.
    explicit ConnectionQualityModel(QObject *parent = nullptr);
    // For tests: measuring starts at once with the inputs set so far.
    ConnectionQualityModel(Clock &clock, LatencyTableHolder &serverPings, Probe probe,
                           QObject *parent = nullptr);
    ~ConnectionQualityModel() override;

    // Measures `server` from now on; only another id restarts the
    // measurements, a new endpoint for the same id is used from the next one.
    void setServer(const Server &server);
    QString serverId() const { return m_serverId; }
    QString endpoint() const { return m_endpoint; }

    // The form QML hands over.
    static QVariantMap serverMap(const Server &server);
    bool connected() const { return m_connected; }
    void setConnected(bool connected);
    std::optional<int> initialLatency() const { return m_initialLatency; }
    void setInitialLatency(std::optional<int> latency);

    // The table's entry for the server, else the initial latency.
    std::optional<int> shownLatency() const;
    QualityVerdict verdict() const;
    QString text() const;
    double fill() const;

    void classBegin() override { }
    void componentComplete() override;

signals:
    void inputsChanged();
    void changed();

private:
    Verdict verdictForQml() const { return Verdict(int(verdict())); }
    QVariantMap serverMap() const;
    void setServerMap(const QVariantMap &server);
    void setServerIdAndEndpoint(const QString &id, const QString &endpoint);
    QVariant initialLatencyVariant() const;
    void setInitialLatencyVariant(const QVariant &latency);
    // Restarts the measurements for the current inputs.
    void kick();
    void startProbe();
    static QCoro::Task<> probe(QPointer<ConnectionQualityModel> self, Probe measure, QString serverId,
                               QString endpoint);

    Clock &m_clock;
    QPointer<LatencyTableHolder> m_serverPings;
    Probe m_probe;
    std::unique_ptr<Timer> m_timer;
    bool m_complete = false;
    QString m_serverId;
    QString m_endpoint;
    bool m_connected = false;
    std::optional<int> m_initialLatency;
};

} // namespace talvik
