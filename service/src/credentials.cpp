/*
 * Turns a choice of node or region into the settings a client needs for its tunnel. Both ways in
 * check the choice against the catalogue and end in the same step, which first makes the device a
 * peer of the node and builds the JSON answer once that has worked. The nodes recorded there for a
 * device serve twice: they give the load figure for choosing within a region, and they tell which
 * nodes to clean up when the device is deleted.
 */
#include "credentials.h"

namespace talvik::service {

CredentialIssuer::CredentialIssuer(Catalogue &catalogue, NodeProvisioner &provisioner, QString defaultDns)
    : m_catalogue(catalogue)
    , m_provisioner(provisioner)
    , m_defaultDns(std::move(defaultDns))
{
}

CredentialIssuer::Result CredentialIssuer::forNode(const Device &device, const QString &nodeId,
                                                   bool obfuscated)
{
    const NodeConfig *node = m_catalogue.node(nodeId);
    if (!node)
        return {Failure::UnknownNode, {}};
    if (!node->online)
        return {Failure::NodeOffline, {}};
    return issue(device, *node, obfuscated);
}

CredentialIssuer::Result CredentialIssuer::forRegion(const Device &device, const QString &regionSlug,
                                                     const QString &excludeNodeId, bool obfuscated)
{
    if (!m_catalogue.region(regionSlug))
        return {Failure::UnknownRegion, {}};
    const NodeConfig *best = nullptr;
    int bestPeers = 0;
    for (const NodeConfig *node : m_catalogue.nodesOf(regionSlug)) {
        if (!node->online || node->id == excludeNodeId)
            continue;
        const int peers = peerCount(node->id);
        // The strict comparison keeps the earlier node on a tie: with 3, 1 and 1 peers the second
        // node is taken and the third does not displace it.
        if (!best || peers < bestPeers) {
            best = node;
            bestPeers = peers;
        }
    }
    if (!best)
        return {Failure::NoNodeAvailable, {}};
    return issue(device, *best, obfuscated);
}

CredentialIssuer::Result CredentialIssuer::issue(const Device &device, const NodeConfig &node,
                                                 bool obfuscated)
{
    if (!m_provisioner.addPeer(node, device.publicKey, device.clientIp))
        return {Failure::ProvisioningFailed, {}};
    // Recorded after the peer was added, so a failed attempt does not count as load. The set
    // absorbs repeats, while a device that moves from one node to another stays recorded on both
    // until it is forgotten.
    m_nodesByDevice[device.id].insert(node.id);

    const Obfuscation o = obfuscated ? node.obfuscation : Obfuscation {};
    QJsonObject c {
        {QStringLiteral("protocol"), obfuscated ? QStringLiteral("amneziawg") : QStringLiteral("wireguard")},
        {QStringLiteral("server_pubkey"), node.publicKey},
        {QStringLiteral("endpoint"), node.endpoint},
        {QStringLiteral("client_ip"), device.clientIp + QStringLiteral("/32")},
        {QStringLiteral("dns"), node.dns.isEmpty() ? m_defaultDns : node.dns},
        {QStringLiteral("jc"), o.jc},
        {QStringLiteral("jmin"), o.jmin},
        {QStringLiteral("jmax"), o.jmax},
        {QStringLiteral("s1"), o.s1},
        {QStringLiteral("s2"), o.s2},
        {QStringLiteral("h1"), o.h1},
        {QStringLiteral("h2"), o.h2},
        {QStringLiteral("h3"), o.h3},
        {QStringLiteral("h4"), o.h4},
        {QStringLiteral("node_id"), node.id},
        {QStringLiteral("node_name"), node.name},
        {QStringLiteral("region_slug"), node.regionSlug}};
    return {Failure::None, c};
}

// Works from the Device value alone, so it can run after the registry has dropped the device. A
// node id the catalogue does not know is skipped.
void CredentialIssuer::forgetDevice(const Device &device)
{
    const auto it = m_nodesByDevice.find(device.id);
    if (it == m_nodesByDevice.end())
        return;
    for (const QString &nodeId : it->second) {
        if (const NodeConfig *node = m_catalogue.node(nodeId))
            m_provisioner.removePeer(*node, device.publicKey);
    }
    m_nodesByDevice.erase(it);
}

// Counts devices that were given credentials, not open connections.
int CredentialIssuer::peerCount(const QString &nodeId) const
{
    int count = 0;
    for (const auto &[device, nodes] : m_nodesByDevice)
        count += nodes.count(nodeId) ? 1 : 0;
    return count;
}

} // namespace talvik::service
