#include "node_provisioner.h"

#include "logger.h"

namespace talvik::service {

LoggingNodeProvisioner::LoggingNodeProvisioner(Logger *logger)
    : m_logger(logger)
{
}

bool LoggingNodeProvisioner::addPeer(const NodeConfig &node, const QString &, const QString &clientIp)
{
    if (m_logger)
        m_logger->info(QStringLiteral("node %1: add peer with address %2/32 (not applied: no node manager)")
                           .arg(node.id, clientIp));
    return true;
}

void LoggingNodeProvisioner::removePeer(const NodeConfig &node, const QString &)
{
    if (m_logger)
        m_logger->info(QStringLiteral("node %1: remove peer (not applied: no node manager)").arg(node.id));
}

} // namespace talvik::service
