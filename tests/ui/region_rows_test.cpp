/*
 * Runs buildRegionRows over small hand-made inputs and compares the resulting rows, turned into
 * short strings, with the list a user would read from top to bottom. Each table case starts from
 * the same twelve regions, lets its arrange function change or replace parts of them, and then
 * checks the whole list at once, so an extra, missing or misplaced row fails. The input is built
 * anew for each case, so no case depends on another. The current flag is not part of the strings
 * and has a test of its own at the end.
 */
#include "ui/main/regions/region_rows.h"

#include <gtest/gtest.h>

using namespace talvik;

namespace {

// The online node count is derived from the available flag, so the two agree: 2 of 2 nodes when
// available, 0 of 2 when not.
Region region(const QString &slug, const QString &name, bool available = true, bool favourite = false,
              const QString &country = QStringLiteral("DE"), const QString &cities = QString())
{
    return Region().copyWith({.slug = slug,
                              .displayName = name,
                              .countryCode = country,
                              .nodesTotal = 2,
                              .nodesOnline = available ? 2 : 0,
                              .isFavourite = favourite,
                              .isAvailable = available,
                              .pingHost = slug + QStringLiteral(".example"),
                              .cities = cities});
}

// "F:slug~latency", "P:slug", "R:slug", "S:count", "E": one text per row, so a
// case reads as the panel does, top to bottom.
QStringList describe(const QList<RegionRow> &rows)
{
    // The switch below has no default branch: a row of a kind without a case adds no text, and the
    // list comes out one entry short.
    QStringList out;
    for (const RegionRow &row : rows) {
        switch (row.kind) {
        case RegionRow::Kind::Fastest:
            // A missing latency becomes a dash, so an unmeasured region reads differently from one
            // measured at 0 ms. Both values go into one arg call, so a percent sign in the slug is
            // not taken for a placeholder.
            out << QStringLiteral("F:%1~%2").arg(row.region.slug(),
                                                 row.latency ? QString::number(*row.latency) : QStringLiteral("-"));
            break;
        case RegionRow::Kind::Pinned:
            // The asterisk tells a tunnel still being set up from a finished one: "P:r0*" against
            // "P:r1".
            out << QStringLiteral("P:%1%2").arg(row.region.slug(), row.connecting ? QStringLiteral("*") : QString());
            break;
        case RegionRow::Kind::Region:
            out << QStringLiteral("R:%1").arg(row.region.slug());
            break;
        case RegionRow::Kind::ShowAll:
            // The count is the full length of the list, not the number of hidden rows: with six of
            // ten regions shown it is 10, not 4.
            out << QStringLiteral("S:%1").arg(row.count);
            break;
        case RegionRow::Kind::Empty:
            out << QStringLiteral("E");
            break;
        }
    }
    return out;
}

// Ten ordinary regions r0..r9 (r0 fastest at 10 ms, r9 slowest at 100 ms)
// and two favourites f1 (55 ms) and f2 (unmeasured).
RegionRowsInput twelveRegions()
{
    RegionRowsInput input;
    for (int i = 0; i < 10; ++i) {
        const QString slug = QStringLiteral("r%1").arg(i);
        input.regions << region(slug, QStringLiteral("Region %1").arg(i));
        input.latencies.insert(slug, 10 + i * 10);
    }
    input.regions << region(QStringLiteral("f1"), QStringLiteral("Fav one"), true, true)
                  << region(QStringLiteral("f2"), QStringLiteral("Fav two"), true, true);
    // At 55 ms f1 lies between r4 (50) and r5 (60), so its place above r0 in the cases comes from
    // being a favourite, not from its speed. f2 gets no entry at all.
    input.latencies.insert(QStringLiteral("f1"), 55);
    return input;
}

struct RowsCase {
    const char *name;
    // Edits the prepared input in place; an empty body keeps the twelve regions as they are.
    std::function<void(RegionRowsInput &)> arrange;
    QStringList expected;
};

class RegionRowsTable : public ::testing::TestWithParam<RowsCase> {};

TEST_P(RegionRowsTable, BuildsThePanelTopToBottom)
{
    RegionRowsInput input = twelveRegions();
    GetParam().arrange(input);
    // The case name is printed on failure because the generated test name holds only an index.
    EXPECT_EQ(describe(buildRegionRows(input)), GetParam().expected) << GetParam().name;
}

// At namespace scope, so the lambdas below can use them without capturing anything.
const QString a = QStringLiteral("a"), b = QStringLiteral("b");

// Tests are named by position, the first being case0, so a case inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionRowsTable,
    ::testing::Values(
        RowsCase {"tab 0: fastest, both favourites, six rows, show-all naming ten",
                  [](RegionRowsInput &) {},
                  {"F:r0~10", "R:f1", "R:f2", "R:r0", "R:r1", "R:r2", "R:r3", "R:r4", "R:r5", "S:10"}},
        RowsCase {"show-all lists all ten",
                  [](RegionRowsInput &in) { in.showAll = true; },
                  {"F:r0~10", "R:f1", "R:f2", "R:r0", "R:r1", "R:r2", "R:r3", "R:r4", "R:r5", "R:r6", "R:r7",
                   "R:r8", "R:r9"}},
        RowsCase {"tab 1: only favourites, no fastest row",
                  [](RegionRowsInput &in) { in.tab = 1; },
                  {"R:f1", "R:f2"}},
        RowsCase {"tab 1 shows at most six favourites until show-all",
                  [](RegionRowsInput &in) {
                      // f1 and f2 plus f3 to f8 make eight favourites: six rows are shown and the
                      // last row counts all eight.
                      in.tab = 1;
                      for (int i = 3; i <= 8; ++i)
                          in.regions << region(QStringLiteral("f%1").arg(i), QStringLiteral("Fav %1").arg(i), true,
                                               true);
                  },
                  {"R:f1", "R:f2", "R:f3", "R:f4", "R:f5", "R:f6", "S:8"}},
        RowsCase {"connected region pinned, not repeated among the rows",
                  [](RegionRowsInput &in) {
                      // r1 moves out of the ordinary rows into the pin, so r6 moves up to fill the
                      // six places and the count drops from ten to nine.
                      in.status = VpnStatus::Connected;
                      in.tunnelRegionSlug = QStringLiteral("r1");
                  },
                  {"F:r0~10", "P:r1", "R:f1", "R:f2", "R:r0", "R:r2", "R:r3", "R:r4", "R:r5", "R:r6", "S:9"}},
        RowsCase {"connecting pin; the fastest row may show the pinned region",
                  [](RegionRowsInput &in) {
                      // The query matches "Region 0" alone. As r0 is pinned, no ordinary row is
                      // left, yet the fastest row still names it.
                      in.status = VpnStatus::Connecting;
                      in.tunnelRegionSlug = QStringLiteral("r0");
                      in.showAll = true;
                      in.query = QStringLiteral("region 0");
                  },
                  {"F:r0~10", "P:r0*"}},
        RowsCase {"pinned region filtered out by the search: no pin",
                  [](RegionRowsInput &in) {
                      // The fastest region is chosen from what the search leaves: f1 at 55 ms,
                      // although r0 at 10 ms leads the full list.
                      in.status = VpnStatus::Connected;
                      in.tunnelRegionSlug = QStringLiteral("r1");
                      in.query = QStringLiteral("fav");
                  },
                  {"F:f1~55", "R:f1", "R:f2"}},
        RowsCase {"disconnected with a region in the state: no pin",
                  [](RegionRowsInput &in) {
                      // After an error the region in the state earns no pin, and f2 keeps its
                      // ordinary place.
                      in.status = VpnStatus::Error;
                      in.tunnelRegionSlug = QStringLiteral("f2");
                      in.tab = 1;
                  },
                  {"R:f1", "R:f2"}},
        RowsCase {"fast-only: 149 passes, 150 and unmeasured do not",
                  [](RegionRowsInput &in) {
                      // The limit is exclusive, so b at 149 stays and a at 150 goes. c has an
                      // entry without a value, which does not count as fast.
                      in.regions = {region(a, QStringLiteral("A")), region(b, QStringLiteral("B")),
                                    region(QStringLiteral("c"), QStringLiteral("C"))};
                      in.latencies = {{a, 150}, {b, 149}, {QStringLiteral("c"), std::nullopt}};
                      in.fastOnly = true;
                  },
                  {"F:b~149", "R:b"}},
        RowsCase {"sort by latency: availability first, then measured ascending, then unmeasured",
                  [](RegionRowsInput &in) {
                      // The input is in exactly the reverse of the expected order. "down" has the
                      // lowest latency, 20 ms, but being unavailable it comes last and cannot be
                      // the fastest.
                      in.regions = {region(QStringLiteral("down"), QStringLiteral("Down"), false),
                                    region(QStringLiteral("none"), QStringLiteral("None")),
                                    region(QStringLiteral("slow"), QStringLiteral("Slow")),
                                    region(QStringLiteral("fast"), QStringLiteral("Fast"))};
                      in.latencies = {{QStringLiteral("down"), 20},
                                      {QStringLiteral("slow"), 90},
                                      {QStringLiteral("fast"), 30}};
                  },
                  {"F:fast~30", "R:fast", "R:slow", "R:none", "R:down"}},
        RowsCase {"sort by name compares character codes, both ways",
                  [](RegionRowsInput &in) {
                      // Capitals have lower codes than small letters: A is 65, Z is 90 and b is
                      // 98. Zulu therefore precedes beta, which an order that ignores case would
                      // turn round.
                      in.regions = {region(a, QStringLiteral("beta")), region(b, QStringLiteral("Zulu")),
                                    region(QStringLiteral("c"), QStringLiteral("Alpha"))};
                      // Without latencies the fastest row takes the first available region in
                      // sorted order, here c, which is last in the input.
                      in.latencies.clear();
                      in.sort = RegionSort::ByNameAscending;
                  },
                  {"F:c~-", "R:c", "R:b", "R:a"}},
        RowsCase {"descending name order",
                  [](RegionRowsInput &in) {
                      in.regions = {region(a, QStringLiteral("beta")), region(b, QStringLiteral("Zulu")),
                                    region(QStringLiteral("c"), QStringLiteral("Alpha"))};
                      in.latencies.clear();
                      in.sort = RegionSort::ByNameDescending;
                  },
                  {"F:a~-", "R:a", "R:b", "R:c"}},
        RowsCase {"search finds the country code in any case, never the cities",
                  [](RegionRowsInput &in) {
                      // b has "Nlville" among its cities and would be a second match if cities
                      // were searched.
                      in.regions = {region(a, QStringLiteral("Somewhere"), true, false, QStringLiteral("NL")),
                                    region(b, QStringLiteral("Elsewhere"), true, false, QStringLiteral("FI"),
                                           QStringLiteral("Helsinki, Nlville"))};
                      in.query = QStringLiteral("nl");
                  },
                  {"F:a~-", "R:a"}},
        RowsCase {"nothing left: the empty row alone",
                  [](RegionRowsInput &in) { in.query = QStringLiteral("zzz"); },
                  {"E"}},
        RowsCase {"no latency anywhere: fastest falls back to the first available region",
                  [](RegionRowsInput &in) {
                      // a comes first in the input but is unavailable, so b goes ahead of it and
                      // also fills the fastest row, with no latency to show.
                      in.regions = {region(a, QStringLiteral("A"), false), region(b, QStringLiteral("B"))};
                      in.latencies.clear();
                  },
                  {"F:b~-", "R:b", "R:a"}},
        RowsCase {"only unavailable regions: fastest falls back to the first region",
                  [](RegionRowsInput &in) {
                      // The measured b sorts before the unmeasured a, so it is the first region.
                      // The fastest row still shows a dash, not b's 5 ms.
                      in.regions = {region(a, QStringLiteral("A"), false), region(b, QStringLiteral("B"), false)};
                      in.latencies = {{b, 5}};
                  },
                  {"F:b~-", "R:b", "R:a"}},
        RowsCase {"of two equally fast regions the first in order wins",
                  [](RegionRowsInput &in) {
                      // A later region has to be strictly faster to replace the one before it, so
                      // at 40 ms each a stays the fastest.
                      in.regions = {region(a, QStringLiteral("A")), region(b, QStringLiteral("B"))};
                      in.latencies = {{a, 40}, {b, 40}};
                  },
                  {"F:a~40", "R:a", "R:b"}}),
    [](const ::testing::TestParamInfo<RowsCase> &info) { return "case" + std::to_string(info.index); });

TEST(RegionRows, OrdinaryRowsMarkTheTunnelRegionAsCurrentWhateverTheStatus)
{
    RegionRowsInput input;
    input.regions = {region(a, QStringLiteral("A")), region(b, QStringLiteral("B"))};
    // Tab 1 lists only favourites and has no fastest row, so both regions are made favourites and
    // the rows sit at indexes 0 and 1.
    input.tab = 1;
    input.regions[0] = input.regions[0].copyWith({.isFavourite = true});
    input.regions[1] = input.regions[1].copyWith({.isFavourite = true});
    input.status = VpnStatus::Disconnected;
    input.tunnelRegionSlug = b;
    const QList<RegionRow> rows = buildRegionRows(input);
    // Stops the test on a wrong size, before the indexing below could go out of range.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].current);
    EXPECT_TRUE(rows[1].current);
}

} // namespace
