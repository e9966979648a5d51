// The node side of handing out credentials: the peer command of a managed
// node runs with the device's key and address appended.

#include "node_provisioner.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvik::service;

TEST(CommandNodeProvisioner, AppendsThePeerToTheNodesCommandAndReportsFailure)
{
    QTemporaryDir dir;
    const QString record = dir.filePath("calls");
    NodeConfig node;
    node.id = "n1";
    // Records its arguments, one call per line.
    node.peerCommand = {"sh", "-c", "echo \"$*\" >> \"$0\"", record};

    CommandNodeProvisioner provisioner(nullptr);
    EXPECT_TRUE(provisioner.addPeer(node, "KEY=", "10.66.0.2/32"));
    EXPECT_TRUE(provisioner.addPeer(node, "KEY=", "10.66.0.3"));
    provisioner.removePeer(node, "KEY=");
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "peer KEY= allowed-ips 10.66.0.2/32\n"
                              "peer KEY= allowed-ips 10.66.0.3/32\n"
                              "peer KEY= remove\n");

    node.peerCommand = {"false"};
    EXPECT_FALSE(provisioner.addPeer(node, "KEY=", "10.66.0.2/32"));
    node.peerCommand = {"/nonexistent/wg"};
    EXPECT_FALSE(provisioner.addPeer(node, "KEY=", "10.66.0.2/32"));

    // A node without a command is not managed: nothing runs, nothing fails.
    node.peerCommand.clear();
    EXPECT_TRUE(provisioner.addPeer(node, "KEY=", "10.66.0.2/32"));
}
