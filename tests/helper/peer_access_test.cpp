/*
 * Checks who may talk to the helper: a peer passes by its uid or by belonging to the allowed
 * group. The first test feeds peerAllowed made-up accounts and groups, so it needs no such users
 * on the machine. The second takes both entries from the system's own database through
 * lookUpAccount and lookUpGroup and passes them to the same decision.
 */
#include "peer_access.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace talvik::helper {
namespace {

TEST(PeerAccess, AllowedUidsAndMembersOfTheAllowedGroup)
{
    const QSet<uint> allowedUids {0, 1000};
    const GroupEntry talvikGroup {990, {QStringLiteral("alice"), QStringLiteral("bob")}};
    struct Case {
        const char *name;
        uint uid;
        // Empty both when no group is configured and when the group no longer exists; either way
        // group membership admits nobody.
        std::optional<GroupEntry> group;
        std::optional<AccountEntry> account;
        bool allowed;
    };
    // Membership counts by name or by gid. For example, carol is not among the names alice and
    // bob, but her list 1002, 27, 990 contains gid 990, so she passes. Names compare
    // case-sensitively.
    const Case cases[] = {
        {"root without a group", 0, std::nullopt, std::nullopt, true},
        {"allowed user, no group configured", 1000, std::nullopt, std::nullopt, true},
        {"other user, no group configured", 1001, std::nullopt,
         AccountEntry {QStringLiteral("alice"), 1001, {1001, 990}}, false},
        {"listed member", 1001, talvikGroup, AccountEntry {QStringLiteral("alice"), 1001, {1001}}, true},
        {"member by the system's group list", 1002, talvikGroup,
         AccountEntry {QStringLiteral("carol"), 1002, {1002, 27, 990}}, true},
        {"member by primary group", 1003, talvikGroup, AccountEntry {QStringLiteral("dave"), 990, {990}},
         true},
        {"not a member", 1004, talvikGroup, AccountEntry {QStringLiteral("eve"), 1004, {1004, 27}}, false},
        {"name differs only in case", 1005, talvikGroup, AccountEntry {QStringLiteral("Alice"), 1005, {1005}},
         false},
        {"no account entry", 1006, talvikGroup, std::nullopt, false},
        {"group gone from the database", 1001, std::nullopt,
         AccountEntry {QStringLiteral("alice"), 990, {990}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(peerAllowed(c.uid, allowedUids, c.group, c.account), c.allowed);
    }
}

TEST(PeerAccess, LooksUpTheRunningAccountAndItsGroup)
{
    // The account running the test belongs to its own primary group.
    const std::optional<AccountEntry> account = lookUpAccount(getuid());
    // Stops the test here if there is no entry, since the lines below dereference it.
    ASSERT_TRUE(account);
    // Holds only when the tests run under the account's login group, not one switched to
    // afterwards.
    EXPECT_EQ(account->primaryGid, getgid());
    EXPECT_TRUE(account->groupIds.contains(getgid()));
    const std::optional<GroupEntry> group = lookUpGroup(getgid());
    ASSERT_TRUE(group);
    // With an empty uid set, the group has to admit the account.
    EXPECT_TRUE(peerAllowed(getuid(), {}, group, account));
}

} // namespace
} // namespace talvik::helper
