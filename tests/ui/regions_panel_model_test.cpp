/*
 * Drives the regions panel over an in-memory backend whose answers arrive only when a test
 * advances virtual time. Building a panel starts the list fetch, which takes 10 ms; the arrived
 * list starts the probes, which take 50 ms and fill a latency table. That table belongs to the
 * view state, which outlives the panels, so a test can destroy a panel and still see what was
 * written. The last two tests use the row model alone and check which change signals it sends.
 */
#include "app/main_view/main_view_state.h"
#include "fake_tunnel_view.h"
#include "l10n/l10n.h"
#include "platform/fake/virtual_clock.h"
#include "ui/main/regions/regions_panel_model.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace talvik;
using namespace talvik::screens;
using namespace std::chrono_literals;

namespace {

// The ping host is the same for all regions unless given, so a single latency entry can answer for
// several of them.
Region region(const QString &slug, bool available = true, const QString &pingHost = QStringLiteral("host"))
{
    return Region().copyWith({.slug = slug,
                              .displayName = slug.toUpper(),
                              .countryCode = QStringLiteral("DE"),
                              .nodesTotal = 1,
                              .nodesOnline = available ? 1 : 0,
                              .isAvailable = available,
                              .pingHost = pingHost});
}

// The backend, the probes and the favourites, all answering when the test
// lets virtual time pass.
struct Backend {
    VirtualClock clock;
    // Three of the four regions have a ping host, the unavailable one included, so each full round
    // makes three probes.
    QList<Region> regions {region("a"), region("b"), region("down", false), region("silent", true, QString())};
    int regionFetches = 0;
    QStringList probed;
    // The latency each probe answers, by ping host; none by default.
    QHash<QString, int> latencies;
    // One entry per call, "+slug" for setting a favourite and "-slug" for removing it, failed
    // calls included.
    QStringList favouriteCalls;
    bool favouritesFail = false;
};

QCoro::Task<QList<Region>> fetchRegions(Backend *backend)
{
    // Counted before the wait, so a fetch shows in the count as soon as it starts.
    ++backend->regionFetches;
    // The answer is a copy taken at the start: changing the backend's regions during the wait does
    // not alter it.
    const QList<Region> regions = backend->regions;
    co_await backend->clock.sleep(10ms);
    co_return regions;
}

// The host is taken by value because the coroutine still needs it after the wait, when a caller's
// string may be gone.
QCoro::Task<std::optional<int>> probe(Backend *backend, QString host)
{
    backend->probed << host;
    co_await backend->clock.sleep(50ms);
    // Looked up after the wait. A host without an entry answers with no value, as a probe without
    // a reply does.
    const auto found = backend->latencies.constFind(host);
    co_return found == backend->latencies.constEnd() ? std::nullopt : std::optional<int>(*found);
}

QCoro::Task<QList<Server>> noServers()
{
    co_return QList<Server>();
}

QCoro::Task<> setFavourite(Backend *backend, QString slug, bool favourite)
{
    backend->favouriteCalls << (favourite ? "+" : "-") + slug;
    co_await backend->clock.sleep(10ms);
    // Thrown after the wait, so the failure reaches whoever awaits the task.
    if (backend->favouritesFail)
        throw std::runtime_error("refused");
}

class RegionsPanel : public ::testing::Test {
protected:
    // Each call makes a new panel over the same view, tunnel and backend, so a second panel finds
    // the list already loaded.
    std::unique_ptr<RegionsPanelModel> makePanel()
    {
        return std::make_unique<RegionsPanelModel>(RegionsPanelModel::Dependencies {
            .view = view,
            .tunnel = tunnel,
            .clock = backend.clock,
            .setFavourite = [this](QString slug, bool on) { return setFavourite(&backend, slug, on); },
            .probe = [this](QString host) { return probe(&backend, host); },
        });
    }

    // Ends the sleeps that are due, then runs the event loop for work they have queued. Tests pass
    // 10 ms for the list and then 50 ms for the probes, which start only once the list is there.
    void pass(milliseconds time)
    {
        backend.clock.advance(time);
        QCoreApplication::processEvents();
    }

    // Declared before the view, whose functions use it, so it is built first and destroyed last.
    Backend backend;
    MainViewState view {MainViewState::Dependencies {
        .fetchRegions = [this] { return fetchRegions(&backend); },
        .fetchServers = [] { return noServers(); },
        .applicationVersion = QString(),
    }};
    FakeTunnelView tunnel;
};

TEST_F(RegionsPanel, PingsEveryRegionWithAPingHostOncePerPanelLife)
{
    // Has to precede makePanel, since the fetch copies the list when it starts.
    backend.regions[1] = backend.regions[1].copyWith({.pingHost = QStringLiteral("b.example:8443")});
    backend.latencies = {{QStringLiteral("host"), 42}};
    auto panel = makePanel();
    EXPECT_EQ(panel->phase(), RegionsPanelModel::Phase::Loading);
    pass(10ms);
    EXPECT_EQ(panel->phase(), RegionsPanelModel::Phase::Data);
    // All at once; the region without a ping host is never probed.
    EXPECT_EQ(backend.probed, (QStringList {"host", "b.example:8443", "host"}));
    pass(50ms);
    EXPECT_EQ(latencyOf(view.regionPingsProvider().table(), QStringLiteral("a")), 42);
    // A probe without a reply leaves an entry with no value. That keeps b, tried in vain, apart
    // from "silent", which has no entry.
    EXPECT_TRUE(view.regionPingsProvider().table().contains(QStringLiteral("b")));
    EXPECT_EQ(latencyOf(view.regionPingsProvider().table(), QStringLiteral("b")), std::nullopt);
    EXPECT_FALSE(view.regionPingsProvider().table().contains(QStringLiteral("silent")));

    // The favourites tab is the same panel: nothing is pinged again.
    panel->setTab(1);
    panel->setTab(0);
    EXPECT_EQ(backend.probed.size(), 3);

    // Back from the settings the panel is a new one: it pings again.
    panel.reset();
    // The list is already in the view, so the three new probes start without any time passing: 3 +
    // 3 = 6.
    auto again = makePanel();
    EXPECT_EQ(backend.probed.size(), 6);
}

TEST_F(RegionsPanel, RefreshForgetsTheLatenciesAndFetchesAndPingsAgain)
{
    auto panel = makePanel();
    pass(10ms);
    pass(50ms);
    // The probes found no latency, so a real value is set by hand for the refresh to forget.
    view.regionPingsProvider().set(QStringLiteral("a"), 5);
    panel->refresh();
    EXPECT_TRUE(view.regionPingsProvider().table().isEmpty());
    // The rows stay until the new list arrives.
    EXPECT_EQ(panel->phase(), RegionsPanelModel::Phase::Data);
    EXPECT_EQ(backend.regionFetches, 2);
    pass(10ms);
    // Probes are recorded when they start, so the 10 ms of the second fetch are enough to see
    // three more.
    EXPECT_EQ(backend.probed.size(), 6);
}

TEST_F(RegionsPanel, AProbeEndingAfterThePanelIsGoneWritesNothing)
{
    backend.latencies = {{QStringLiteral("host"), 42}};
    auto panel = makePanel();
    pass(10ms);
    // The probes are under way at this point, and their answers come in the next step.
    panel.reset();
    pass(50ms);
    EXPECT_TRUE(view.regionPingsProvider().table().isEmpty());
}

TEST_F(RegionsPanel, TappingConnectsOnlyAnAvailableRegion)
{
    auto panel = makePanel();
    pass(10ms);
    QSignalSpy messages(panel.get(), &RegionsPanelModel::message);
    panel->tapRegion(region("down", false));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), l10n().text("regions_no_servers"));
    EXPECT_TRUE(tunnel.regionConnects.isEmpty());

    panel->tapRegion(region("a"));
    ASSERT_EQ(tunnel.regionConnects.size(), 1);
    EXPECT_EQ(tunnel.regionConnects[0].slug(), QStringLiteral("a"));
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(RegionsPanel, AFavouriteChangeRefetchesTheListAndAFailureOnlySaysSo)
{
    auto panel = makePanel();
    pass(10ms);
    QSignalSpy messages(panel.get(), &RegionsPanelModel::message);

    panel->toggleFavourite(region("a"));
    // These 10 ms cover the favourite call alone. The second fetch starts when it succeeds and is
    // counted at once.
    pass(10ms);
    EXPECT_EQ(backend.favouriteCalls, (QStringList {"+a"}));
    EXPECT_EQ(backend.regionFetches, 2);
    EXPECT_TRUE(messages.isEmpty());

    backend.favouritesFail = true;
    // The direction comes from the region passed in: one already marked as favourite is removed,
    // hence "-b".
    panel->toggleFavourite(region("b").copyWith({.isFavourite = true}));
    pass(10ms);
    EXPECT_EQ(backend.favouriteCalls.last(), QStringLiteral("-b"));
    EXPECT_EQ(backend.regionFetches, 2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), l10n().text("regions_favourites_failed"));
}

TEST_F(RegionsPanel, SearchCollapsesTheListAndSortCycles)
{
    // Twelve regions and no favourites exceed the six rows of the collapsed list, so a show-all
    // row appears.
    for (int i = 0; i < 8; ++i)
        backend.regions << region(QStringLiteral("r%1").arg(i));
    auto panel = makePanel();
    pass(10ms);
    const auto lastKind = [&] {
        RegionRowsModel *rows = panel->rows();
        return rows->data(rows->index(rows->rowCount() - 1), RegionRowsModel::KindRole).toInt();
    };
    EXPECT_EQ(lastKind(), int(RegionRow::Kind::ShowAll));
    panel->showAll();
    EXPECT_EQ(lastKind(), int(RegionRow::Kind::Region));
    // Eight regions, r0 to r7, match, still more than six, so the show-all row returns once the
    // search has collapsed the list.
    panel->setSearchText(QStringLiteral("R"));
    EXPECT_EQ(lastKind(), int(RegionRow::Kind::ShowAll));

    QStringList labels;
    for (int i = 0; i < 3; ++i) {
        labels << panel->sortLabel();
        panel->cycleSort();
    }
    EXPECT_EQ(labels, (QStringList {l10n().text("regions_sort_by_ping"), l10n().text("regions_sort_name_ascending"),
                                    l10n().text("regions_sort_name_descending")}));
    EXPECT_EQ(panel->sortMode(), 0);
    // Moves both the sort order and the fast-only switch off their defaults, so the reset has
    // something to undo. The search text is not reset.
    panel->cycleSort();
    panel->toggleFastOnly();
    panel->resetFilters();
    EXPECT_EQ(panel->sortMode(), 0);
    EXPECT_FALSE(panel->fastOnly());
    EXPECT_EQ(panel->searchText(), QStringLiteral("R"));
}

// The row model applies every new set of rows as single-row changes: the
// model tester checks each signal against the model's contents, and no
// reset happens.
TEST(RegionRowsModelTest, ReachesEveryTargetWithoutAReset)
{
    RegionRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    const auto rowsOf = [](const QStringList &slugs, int latency) {
        QList<RegionRow> rows;
        for (const QString &slug : slugs) {
            RegionRow row;
            row.region = region(slug);
            row.latency = latency;
            rows << row;
        }
        return rows;
    };
    // The steps in turn fill the list, move d to the front, change only latencies, mix removal,
    // insertion and reordering, empty the list and fill it again.
    const QList<QList<RegionRow>> targets {
        rowsOf({"a", "b", "c", "d"}, 1), rowsOf({"d", "a", "b", "c"}, 1), rowsOf({"d", "a", "b", "c"}, 2),
        rowsOf({"c", "x", "a"}, 2),      rowsOf({}, 0),                   rowsOf({"y", "a", "z", "b"}, 3),
    };
    for (const QList<RegionRow> &target : targets) {
        model.setRows(target);
        EXPECT_EQ(model.rows(), target);
    }
    EXPECT_EQ(resets.size(), 0);
}

TEST(RegionRowsModelTest, ALatencyArrivingChangesOnlyItsRow)
{
    RegionRowsModel model;
    QList<RegionRow> rows;
    for (const char *slug : {"a", "b", "c"}) {
        RegionRow row;
        row.region = region(slug);
        rows << row;
    }
    model.setRows(rows);
    // The spies are attached after the first fill, so its insertions are not counted.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    rows[1].latency = 30;
    model.setRows(rows);
    ASSERT_EQ(changes.size(), 1);
    // The first two signal arguments are the corners of the changed range; both being row 1 means
    // no neighbour was touched.
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changes[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(inserts.size(), 0);
}

} // namespace
