// The tunnel state record and its copy rule.

#include "services/vpn_state.h"

#include <gtest/gtest.h>

using namespace talvik;

namespace {

// Builds an equal value on every call, so a test can compare against a fresh one instead of
// keeping the original.
Server server()
{
    return Server(QStringLiteral("n1"), QStringLiteral("Node 1"), QStringLiteral("Oslo"), QStringLiteral("NO"),
                  std::nullopt);
}

Region region()
{
    return Region().copyWith({.slug = QStringLiteral("no"), .displayName = QStringLiteral("Norway")});
}

} // namespace

TEST(VpnState, StartsDisconnectedAndEmpty)
{
    const VpnState state;
    EXPECT_EQ(state.status(), VpnStatus::Disconnected);
    // The three optionals share one check because a default state holds none of them; a failure
    // here does not tell which one was set.
    EXPECT_FALSE(state.server() || state.region() || state.errorMessage());
    EXPECT_TRUE(state.currentNodeId().isEmpty() && state.currentNodeName().isEmpty() && state.currentIp().isEmpty());
    EXPECT_EQ(state.connectedDuration().count(), 0);
    EXPECT_EQ(state.bytesIn() + state.bytesOut(), 0);
}

TEST(VpnState, CopyKeepsWhatIsNotGivenExceptTheMessage)
{
    // The values differ from the defaults checked above, so a field lost in a later copy shows up
    // as a mismatch. The region is left unset.
    const VpnState base = VpnState().copyWith({.status = VpnStatus::Error,
                                               .server = server(),
                                               .currentNodeId = QStringLiteral("n1"),
                                               .currentNodeName = QStringLiteral("Node 1"),
                                               .errorMessage = QStringLiteral("failed"),
                                               .connectedDuration = std::chrono::seconds(7),
                                               .bytesIn = 5,
                                               .bytesOut = 6,
                                               .currentIp = QStringLiteral("192.0.2.1")});
    // Without this, the later check that the message is gone could pass simply because it was
    // never stored.
    ASSERT_EQ(base.errorMessage(), QStringLiteral("failed"));

    // Changing only the counters drops the pending message and keeps the rest.
    const VpnState counted = base.copyWith({.bytesIn = 9});
    EXPECT_FALSE(counted.errorMessage());
    EXPECT_EQ(counted.bytesIn(), 9);
    EXPECT_EQ(counted.bytesOut(), 6);
    EXPECT_EQ(counted.status(), VpnStatus::Error);
    EXPECT_EQ(counted.server(), server());
    EXPECT_EQ(counted.currentNodeName(), QStringLiteral("Node 1"));
    EXPECT_EQ(counted.connectedDuration().count(), 7);
    EXPECT_EQ(counted.currentIp(), QStringLiteral("192.0.2.1"));

    // A given message is taken.
    EXPECT_EQ(base.copyWith({.errorMessage = QStringLiteral("again")}).errorMessage(), QStringLiteral("again"));
}

TEST(VpnState, ClearFlagsWinOverGivenValues)
{
    const VpnState both = VpnState().copyWith({.server = server(), .region = region()});
    // The call passes a server and its clear flag together, and the flag decides. The original
    // stays as it was, so the next check can start from it again.
    EXPECT_FALSE(both.copyWith({.server = server(), .clearServer = true}).server());
    EXPECT_TRUE(both.copyWith({.server = server(), .clearServer = true}).region());
    // Moving from a server to a region takes one copy: without the flag the old server would be
    // kept, like any other field not given.
    const VpnState switched = both.copyWith({.region = region(), .clearServer = true});
    EXPECT_FALSE(switched.server());
    EXPECT_EQ(switched.region(), region());
    EXPECT_FALSE(both.copyWith({.clearServer = true, .clearRegion = true}).region());
}
