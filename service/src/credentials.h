#pragma once

#include "catalogue.h"
#include "devices.h"
#include "node_provisioner.h"

#include <QJsonObject>
#include <QString>

#include <map>
#include <set>

namespace talvik::service {

// Hands out per-connection credentials: picks the node, makes the device a
// peer of it, and answers with everything the client needs for its tunnel
// configuration.
class CredentialIssuer {
public:
    CredentialIssuer(Catalogue &catalogue, NodeProvisioner &provisioner, QString defaultDns);

    enum class Failure {
        None,
        UnknownNode,
        UnknownRegion,
        NodeOffline,
        NoNodeAvailable,
        ProvisioningFailed,
    };
    struct Result {
        Failure failure = Failure::None;
        QJsonObject credentials;
    };

    // `obfuscated` is false for plain WireGuard: the answer then carries the
    // neutral obfuscation values.
    Result forNode(const Device &device, const QString &nodeId, bool obfuscated);
    // Chooses among the region's online nodes other than `excludeNodeId` the
    // one with the fewest provisioned devices; ties go to the node listed
    // first in the configuration. When the excluded node is the only one
    // online there is nothing to give: a client that asks to avoid a node is
    // failing over away from it.
    Result forRegion(const Device &device, const QString &regionSlug, const QString &excludeNodeId,
                     bool obfuscated);

    // Removes a deleted device from every node it was added to.
    void forgetDevice(const Device &device);
    int peerCount(const QString &nodeId) const;

private:
    Result issue(const Device &device, const NodeConfig &node, bool obfuscated);

    Catalogue &m_catalogue;
    NodeProvisioner &m_provisioner;
    QString m_defaultDns;
    std::map<QString, std::set<QString>> m_nodesByDevice; // device id -> node ids
};

} // namespace talvik::service
