#pragma once

#include "config.h"

#include <QString>

namespace talvik::service {

class Logger;

// The node side of handing out credentials: making a device's key a peer of
// a WireGuard node with the device's tunnel address. Calls come one at a time
// (under the service's state lock), so an implementation need not be
// thread-safe, but should be quick.
class NodeProvisioner {
public:
    virtual ~NodeProvisioner() = default;
    // Must be idempotent: the same device asks again on every connection.
    // False when the node could not be changed; the client then gets an error
    // instead of credentials that cannot work.
    virtual bool addPeer(const NodeConfig &node, const QString &devicePublicKey, const QString &clientIp) = 0;
    virtual void removePeer(const NodeConfig &node, const QString &devicePublicKey) = 0;
};

// Changes nothing and only notes what would be done. Used while the service
// does not manage real nodes. The key itself is not logged.
class LoggingNodeProvisioner final : public NodeProvisioner {
public:
    explicit LoggingNodeProvisioner(Logger *logger);

    bool addPeer(const NodeConfig &node, const QString &devicePublicKey, const QString &clientIp) override;
    void removePeer(const NodeConfig &node, const QString &devicePublicKey) override;

private:
    Logger *m_logger;
};

// Runs each managed node's peer command (see NodeConfig::peerCommand) as an
// argument list, never through a shell, and waits for it; nodes without one
// are only logged. The device's public key is an argument, which is fine for
// a public key; private keys never pass through here.
class CommandNodeProvisioner final : public NodeProvisioner {
public:
    explicit CommandNodeProvisioner(Logger *logger);

    bool addPeer(const NodeConfig &node, const QString &devicePublicKey, const QString &clientIp) override;
    void removePeer(const NodeConfig &node, const QString &devicePublicKey) override;

private:
    bool run(const NodeConfig &node, const QStringList &arguments);

    Logger *m_logger;
    LoggingNodeProvisioner m_unmanaged;
};

} // namespace talvik::service
