/*
 * Adds and removes a device's key on a node, either by running the node's own command or by just
 * writing a log line. The command version picks the way per call: a node with an empty command
 * list goes to the logging object it owns, any other node gets a child process that is waited for.
 */
#include "node_provisioner.h"

#include "logger.h"

#include <QProcess>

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
    // Reports success although nothing was changed, so that a request for an unmanaged node can go
    // on.
    return true;
}

void LoggingNodeProvisioner::removePeer(const NodeConfig &node, const QString &)
{
    if (m_logger)
        m_logger->info(QStringLiteral("node %1: remove peer (not applied: no node manager)").arg(node.id));
}

CommandNodeProvisioner::CommandNodeProvisioner(Logger *logger)
    : m_logger(logger)
    , m_unmanaged(logger)
{
}

// The command list must not be empty, because its first item is the program; both callers check
// that first.
bool CommandNodeProvisioner::run(const NodeConfig &node, const QStringList &arguments)
{
    QProcess process;
    // Error output joins normal output, so the log line below can show either.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(node.peerCommand.first(), node.peerCommand.mid(1) + arguments);
    // Blocks for up to 10 seconds. A program that cannot start also gives false here, and one
    // still running is killed when the QProcess goes out of scope.
    const bool finished = process.waitForFinished(10'000);
    const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok && m_logger)
        m_logger->info(QStringLiteral("node %1: peer command failed: %2")
                           .arg(node.id, QString::fromUtf8(process.readAll()).trimmed().left(200)));
    return ok;
}

bool CommandNodeProvisioner::addPeer(const NodeConfig &node, const QString &devicePublicKey,
                                     const QString &clientIp)
{
    if (node.peerCommand.isEmpty())
        return m_unmanaged.addPeer(node, devicePublicKey, clientIp);
    const QString address = clientIp.contains(QLatin1Char('/')) ? clientIp : clientIp + QStringLiteral("/32");
    const bool ok
        = run(node, {QStringLiteral("peer"), devicePublicKey, QStringLiteral("allowed-ips"), address});
    if (ok && m_logger)
        m_logger->info(QStringLiteral("node %1: peer added with address %2").arg(node.id, address));
    return ok;
}

void CommandNodeProvisioner::removePeer(const NodeConfig &node, const QString &devicePublicKey)
{
    if (node.peerCommand.isEmpty()) {
        m_unmanaged.removePeer(node, devicePublicKey);
        return;
    }
    // The result is dropped because this method has none to give; run() has already logged a
    // failure.
    run(node, {QStringLiteral("peer"), devicePublicKey, QStringLiteral("remove")});
}

} // namespace talvik::service
