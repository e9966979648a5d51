/*
 * Pins the IPv4 block arithmetic behind split tunnelling and the AllowedIPs text made from it.
 * Texts become V4 blocks by parsing, excludeFromAll turns excluded blocks into the remaining
 * address space, and computeAllowedIPs joins the result for a mode. Exclusion is checked in two
 * ways: against literal lists or counts, and by a general property check that the blocks and the
 * exclusions together fill the space exactly. The helpers count addresses in 64 bits, because the
 * full space of 2^32 does not fit in 32.
 */
#include "services/split_tunneling.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace talvik;
using detail::V4;

namespace {

// Order and duplicates are kept. A malformed text throws out of V4::parse, so the tables that use
// this hold valid IPv4 networks.
QList<V4> parseAll(const QStringList &texts)
{
    QList<V4> networks;
    for (const QString &text : texts)
        networks.append(V4::parse(text));
    return networks;
}

QStringList texts(const QList<V4> &blocks)
{
    QStringList out;
    for (const V4 &block : blocks)
        out.append(block.toString());
    return out;
}

// The number of addresses in the union of possibly overlapping networks.
quint64 unionSize(QList<V4> networks)
{
    // Sorting by first address lets one pass suffice: whatever a later network shares with earlier
    // ones lies at or below coveredUpTo.
    std::sort(networks.begin(), networks.end(),
              [](const V4 &a, const V4 &b) { return a.network() < b.network(); });
    quint64 total = 0;
    qint64 coveredUpTo = -1; // last address counted so far
    for (const V4 &n : networks) {
        const qint64 start = std::max<qint64>(n.network(), coveredUpTo + 1);
        if (start <= qint64(n.end()))
            total += quint64(n.end()) - quint64(start) + 1;
        // The maximum keeps a nested network from pulling the mark back, which would count the
        // tail of the outer one again.
        coveredUpTo = std::max<qint64>(coveredUpTo, n.end());
    }
    return total;
}

bool overlap(const V4 &a, const V4 &b)
{
    // Both ends are inclusive, so sharing a single address already counts as overlap.
    return a.network() <= b.end() && b.network() <= a.end();
}

// The blocks must be sorted, pairwise disjoint, disjoint from every excluded
// network, and together with the excluded networks cover all 2^32 addresses.
void expectExactComplement(const QList<V4> &blocks, const QList<V4> &excluded)
{
    quint64 covered = 0;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(blocks[i].toString().toStdString());
        if (i > 0) {
            EXPECT_LT(blocks[i - 1].end(), blocks[i].network()) << "unsorted or overlapping";
        }
        for (const V4 &e : excluded)
            EXPECT_FALSE(overlap(blocks[i], e)) << "touches excluded " << e.toString().toStdString();
        covered += blocks[i].size();
    }
    // The blocks are disjoint from each other and from the exclusions, so a sum of exactly 2^32
    // leaves no room for a gap. The exclusions go through unionSize because they may overlap among
    // themselves.
    EXPECT_EQ(covered + unionSize(excluded), quint64(1) << 32);
    // Cutting out one network leaves at most one sibling block per prefix bit, hence 32 for each
    // exclusion.
    EXPECT_LE(blocks.size(), 32 * excluded.size());
}

} // namespace

TEST(SplitTunneling, ExcludingOneNetworkGivesTheHalvingBlocksInOrder)
{
    EXPECT_EQ(computeAllowedIPs(SplitMode::Exclude, {"192.168.0.0/16"}),
              "0.0.0.0/1, 128.0.0.0/2, 192.0.0.0/9, 192.128.0.0/11, 192.160.0.0/13, 192.169.0.0/16, "
              "192.170.0.0/15, 192.172.0.0/14, 192.176.0.0/12, 192.192.0.0/10, 193.0.0.0/8, 194.0.0.0/7, "
              "196.0.0.0/6, 200.0.0.0/5, 208.0.0.0/4, 224.0.0.0/3, ::/0");
}

TEST(SplitTunneling, ExclusionCoversExactlyTheRestOfTheAddressSpace)
{
    struct Case {
        QStringList excluded;
        qsizetype blockCount; // -1: not pinned
    };
    const Case cases[] = {
        {{"10.0.0.0/8", "192.168.1.0/24"}, 30},
        {{"192.168.0.0/16"}, 16},
        {{"0.0.0.0/1"}, 1},
        {{"255.255.255.255/32"}, 32},
        {{"0.0.0.0/32", "255.255.255.255/32"}, 62},
        // Overlapping, nested, repeated and equal networks need no special step.
        {{"10.0.0.0/8", "10.1.0.0/16", "10.0.0.0/8", "10.1.2.0/24", "172.16.0.0/12", "172.16.0.0/13"}, -1},
        {{"128.0.0.0/1", "1.2.3.4/32", "100.64.0.0/10", "100.64.0.0/11", "8.8.8.8/32"}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.excluded.join(", ").toStdString());
        const QList<V4> excluded = parseAll(c.excluded);
        const QList<V4> blocks = excludeFromAll(excluded);
        if (c.blockCount >= 0) {
            EXPECT_EQ(blocks.size(), c.blockCount);
        }
        expectExactComplement(blocks, excluded);
    }
}

TEST(SplitTunneling, ExcludingEverythingLeavesNothing)
{
    // V4(0, 0) is network 0 with prefix 0, the whole IPv4 space.
    EXPECT_TRUE(excludeFromAll({V4(0, 0)}).isEmpty());
    // IPv6 cannot be excluded: it still goes through the tunnel.
    EXPECT_EQ(computeAllowedIPs(SplitMode::Exclude, {"0.0.0.0/0"}), "::/0");
    EXPECT_EQ(texts(excludeFromAll({})), QStringList {"0.0.0.0/0"});
}

TEST(SplitTunneling, AllowedIPsForModesAndEntries)
{
    const QString everything = "0.0.0.0/0, ::/0";
    struct Case {
        SplitMode mode;
        QStringList subnets;
        QString expected;
    };
    // Blank, malformed and IPv6 entries are dropped, and a list with nothing left means
    // everything, not nothing. Include mode with a usable entry adds no ::/0, while exclude mode
    // appends it.
    const Case cases[] = {
        {SplitMode::All, {"10.0.0.0/8", "192.168.1.0/24"}, everything},
        {SplitMode::Include, {}, everything},
        {SplitMode::Exclude, {"  ", ""}, everything},
        {SplitMode::Include, {"fd00::/8", "::1"}, everything},
        {SplitMode::Exclude, {"fd00::/8", "bogus"}, everything},
        {SplitMode::Include, {"192.168.1.7"}, "192.168.1.7/32"},
        {SplitMode::Include, {"300.1.1.1/8", "10.0.0.0/8"}, "10.0.0.0/8"},
        {SplitMode::Include, {" 10.1.2.3/8 "}, "10.0.0.0/8"},
        // Written as they come: no merging, no sorting.
        {SplitMode::Include,
         {"192.168.1.0/24", "10.0.0.0/8", "fd00::/8", "10.0.0.0/8", "10.1.0.0/16"},
         "192.168.1.0/24, 10.0.0.0/8, 10.0.0.0/8, 10.1.0.0/16"},
        // IPv6 entries are skipped in exclude mode too, and all IPv6 stays in
        // the tunnel rather than bypassing it.
        {SplitMode::Exclude, {"fd00::/8", "0.0.0.0/1"}, "128.0.0.0/1, ::/0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((splitModeName(c.mode) + ": " + c.subnets.join(" | ")).toStdString());
        EXPECT_EQ(computeAllowedIPs(c.mode, c.subnets), c.expected);
    }
}

TEST(SplitTunneling, ParseReadsNetworksAndClearsHostBits)
{
    struct Case {
        QString text;
        QString expected;
        quint32 network;
    };
    // A missing prefix means /32, outer spaces are trimmed and text after a second slash is
    // ignored. Host bits are cleared by the mask: with /12 the second octet 31 keeps its upper
    // four bits and becomes 16, and with /31 the last octet 3 becomes 2.
    const Case cases[] = {
        {"10.1.2.3/8", "10.0.0.0/8", 0x0A000000u},
        {"192.168.1.7", "192.168.1.7/32", 0xC0A80107u},
        {" 255.255.255.255/0 ", "0.0.0.0/0", 0u},
        {"172.31.255.255/12/ignored", "172.16.0.0/12", 0xAC100000u},
        {"200.1.2.3/31", "200.1.2.2/31", 0xC8010202u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const V4 parsed = V4::parse(c.text);
        EXPECT_EQ(parsed.toString(), c.expected);
        EXPECT_EQ(parsed.network(), c.network);
    }
}

TEST(SplitTunneling, ParseErrorsSayWhatIsWrong)
{
    struct Case {
        QString text;
        std::string message;
    };
    // Numbers that can be read but are out of range, such as 256 or -1, are told apart from text
    // that is no number. A wrong count of octets quotes the address without its prefix.
    const Case cases[] = {
        {"1.2.3", "bad IPv4: 1.2.3"},      {"1.2.3.4.5/8", "bad IPv4: 1.2.3.4.5"},
        {"256.0.0.1", "bad octet"},        {"10.0.-1.0/8", "bad octet"},
        {"10.0.0.0/33", "bad prefix"},     {"10.0.0.0/-1", "bad prefix"},
        {"10.0.x.0", "bad number: x"},     {"10.0.0.0/", "bad number: "},
        {"10.0.0.0/8x", "bad number: 8x"}, {"", "bad number: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        try {
            V4::parse(c.text);
            // Reached only when parse accepts the text; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const detail::V4FormatError &error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(SplitTunneling, BlockArithmeticStaysWithin32Bits)
{
    EXPECT_EQ(V4::parse("255.255.255.255/32").end(), 0xFFFFFFFFu);
    EXPECT_EQ(V4(0, 0).end(), 0xFFFFFFFFu);
    // Prefix 0 is the delicate case: in C++ shifting a 32-bit value by 32 is undefined, so the
    // mask cannot come from a plain shift by 32 - prefix.
    EXPECT_EQ(V4(0, 0).mask(), 0u);
    EXPECT_EQ(V4::parse("10.0.0.0/24").mask(), 0xFFFFFF00u);
    EXPECT_EQ(V4::parse("10.0.0.0/8").end(), 0x0AFFFFFFu);
    EXPECT_EQ(V4::parse("128.0.0.0/1").end(), 0xFFFFFFFFu);

    EXPECT_EQ(texts(V4(0, 0).split()), (QStringList {"0.0.0.0/1", "128.0.0.0/1"}));
    EXPECT_EQ(texts(V4::parse("255.255.255.254/31").split()),
              (QStringList {"255.255.255.254/32", "255.255.255.255/32"}));
    // A /32 cannot be halved and comes back as itself, so code that splits repeatedly has to stop
    // there on its own.
    EXPECT_EQ(texts(V4::parse("255.255.255.255/32").split()), QStringList {"255.255.255.255/32"});
}

// What the kill switch must let out: the networks "all except" leaves
// outside the tunnel, normalised, and nothing in the other modes.
TEST(SplitTunneling, ExcludedNetworksForTheKillSwitch)
{
    const QStringList subnets {" 192.168.1.7/24 ", "fd00::/8", "bogus", "10.0.0.0/8"};
    EXPECT_EQ(excludedNetworks(SplitMode::Exclude, subnets), QStringList({"192.168.1.0/24", "10.0.0.0/8"}));
    EXPECT_TRUE(excludedNetworks(SplitMode::Include, subnets).isEmpty());
    EXPECT_TRUE(excludedNetworks(SplitMode::All, subnets).isEmpty());
}
