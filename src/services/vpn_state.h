#pragma once

#include "models/region.h"
#include "models/server.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace talvik {

// What the tunnel controller is doing.
class VpnStatusNamespace {
    Q_GADGET
public:
    enum class VpnStatus { Disconnected, Connecting, Connected, Error };
    Q_ENUM(VpnStatus)
};
using VpnStatus = VpnStatusNamespace::VpnStatus;

// "disconnected", "connecting", "connected", "error".
QString vpnStatusName(VpnStatus status);

// The tunnel's situation as the controller publishes it. Immutable: every
// change is a new record made with copyWith (or a fresh record).
class VpnState {
    Q_GADGET
    Q_PROPERTY(talvik::VpnStatus status READ status CONSTANT)
    Q_PROPERTY(bool hasServer READ hasServer CONSTANT)
    Q_PROPERTY(talvik::Server server READ serverOrEmpty CONSTANT)
    Q_PROPERTY(bool hasRegion READ hasRegion CONSTANT)
    Q_PROPERTY(talvik::Region region READ regionOrEmpty CONSTANT)
    Q_PROPERTY(QString currentNodeId READ currentNodeId CONSTANT)
    Q_PROPERTY(QString currentNodeName READ currentNodeName CONSTANT)
    Q_PROPERTY(QString errorMessage READ errorMessageOrEmpty CONSTANT)
    Q_PROPERTY(bool hasErrorMessage READ hasErrorMessage CONSTANT)
    Q_PROPERTY(qint64 connectedSeconds READ connectedSeconds CONSTANT)
    Q_PROPERTY(qint64 bytesIn READ bytesIn CONSTANT)
    Q_PROPERTY(qint64 bytesOut READ bytesOut CONSTANT)
    Q_PROPERTY(QString currentIp READ currentIp CONSTANT)

public:
    // The fields to replace in copyWith. Unset fields keep their value, except
    // errorMessage: the copy always takes it, so a copy made without a message
    // has none. clearServer and clearRegion remove the server or region
    // whatever else is given.
    struct Patch {
        std::optional<VpnStatus> status {};
        std::optional<Server> server {};
        std::optional<Region> region {};
        std::optional<QString> currentNodeId {};
        std::optional<QString> currentNodeName {};
        std::optional<QString> errorMessage {};
        std::optional<std::chrono::seconds> connectedDuration {};
        std::optional<qint64> bytesIn {};
        std::optional<qint64> bytesOut {};
        std::optional<QString> currentIp {};
        bool clearServer = false;
        bool clearRegion = false;
    };

    // Disconnected, nothing chosen, no message, zero counters, no address.
    VpnState() = default;

    VpnState copyWith(const Patch &patch) const;

    VpnStatus status() const { return m_status; }
    // The node the user chose, when connecting to a node.
    const std::optional<Server> &server() const { return m_server; }
    // The region the user chose, when connecting to a region.
    const std::optional<Region> &region() const { return m_region; }
    // The node the tunnel runs to; empty when unknown.
    const QString &currentNodeId() const { return m_currentNodeId; }
    const QString &currentNodeName() const { return m_currentNodeName; }
    // For the user, in the language current when it was made.
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    // Whole seconds since the tunnel came up.
    std::chrono::seconds connectedDuration() const { return m_connectedDuration; }
    qint64 bytesIn() const { return m_bytesIn; }
    qint64 bytesOut() const { return m_bytesOut; }
    // The public address as last looked up; empty while unknown.
    const QString &currentIp() const { return m_currentIp; }

    bool hasServer() const { return m_server.has_value(); }
    Server serverOrEmpty() const { return m_server.value_or(Server()); }
    bool hasRegion() const { return m_region.has_value(); }
    Region regionOrEmpty() const { return m_region.value_or(Region()); }
    bool hasErrorMessage() const { return m_errorMessage.has_value(); }
    QString errorMessageOrEmpty() const { return m_errorMessage.value_or(QString()); }
    qint64 connectedSeconds() const { return m_connectedDuration.count(); }

    bool operator==(const VpnState &) const = default;

private:
    VpnStatus m_status = VpnStatus::Disconnected;
    std::optional<Server> m_server;
    std::optional<Region> m_region;
    QString m_currentNodeId;
    QString m_currentNodeName;
    std::optional<QString> m_errorMessage;
    std::chrono::seconds m_connectedDuration {0};
    qint64 m_bytesIn = 0;
    qint64 m_bytesOut = 0;
    QString m_currentIp;
};

} // namespace talvik

Q_DECLARE_METATYPE(talvik::VpnState)
