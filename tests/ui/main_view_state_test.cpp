/*
 * Checks the ordering of servers by latency and the life of the server and region lists in
 * MainViewState: loading, refetching, failing, changing user and overlapping requests. Coroutines
 * stand in for the backend and sleep on a virtual clock, so a request stays open until a test
 * calls answer(). A provider's read() starts a fetch where one is needed, while peek() only looks
 * at the current state, which lets the tests count fetches exactly.
 */
#include "app/main_view/main_view_state.h"
#include "platform/fake/virtual_clock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;

namespace {

Server server(const QString &id)
{
    return Server(id, id, QStringLiteral("City"), QStringLiteral("DE"), QStringLiteral("%1.example:51820").arg(id));
}

QStringList ids(const QList<Server> &servers)
{
    QStringList out;
    for (const Server &s : servers)
        out << s.id();
    return out;
}

struct SortCase {
    const char *name;
    LatencyTable latencies;
    QStringList expected;
};

// Runs once per SortCase; the case's name is printed when its order is wrong.
class ServerSortTable : public ::testing::TestWithParam<SortCase> {};

TEST_P(ServerSortTable, MeasuredFirstByLatencyThenTheRestInBackendOrder)
{
    const QList<Server> servers {server("a"), server("b"), server("c"), server("d")};
    EXPECT_EQ(ids(sortServersByLatency(servers, GetParam().latencies)), GetParam().expected) << GetParam().name;
}

// With d at 30 and b at 10, the measured pair comes first as b, d, then a and c in backend order.
// With b and d both at 7, b stays ahead because it came first in the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerSortTable,
    ::testing::Values(SortCase {"empty table keeps the backend's order", {}, {"a", "b", "c", "d"}},
                      SortCase {"one measured server moves to the front", {{"c", 80}}, {"c", "a", "b", "d"}},
                      SortCase {"ascending latency, unmeasured after",
                                {{"d", 30}, {"b", 10}},
                                {"b", "d", "a", "c"}},
                      SortCase {"a failed measurement sorts like a missing one",
                                {{"a", std::nullopt}, {"c", 5}},
                                {"c", "a", "b", "d"}},
                      SortCase {"equal latencies keep their order",
                                {{"d", 7}, {"b", 7}, {"a", std::nullopt}},
                                {"b", "d", "a", "c"}}));

// A backend whose list answers come when the test lets virtual time pass.
struct ScriptedLists {
    VirtualClock clock;
    QList<Server> servers {server("a"), server("b")};
    QList<Region> regions;
    bool fail = false;
    // Used by fetchServers only; fetchRegions has a fixed 100 ms.
    milliseconds delay {100};
    int serverFetches = 0;
    int regionFetches = 0;
};

QCoro::Task<QList<Server>> fetchServers(ScriptedLists *lists)
{
    // Counted before the first suspension, so a request shows in the count while its answer is
    // still pending.
    ++lists->serverFetches;
    // The answer as the backend had it when asked.
    const QList<Server> servers = lists->servers;
    co_await lists->clock.sleep(lists->delay);
    // Read after the sleep, so a test can make a request fail that is already under way.
    if (lists->fail)
        throw std::runtime_error("unreachable");
    co_return servers;
}

QCoro::Task<QList<Region>> fetchRegions(ScriptedLists *lists)
{
    ++lists->regionFetches;
    co_await lists->clock.sleep(100ms);
    if (lists->fail)
        throw std::runtime_error("unreachable");
    // Unlike the servers, the regions are read when the answer is due, not when the request was
    // made.
    co_return lists->regions;
}

class MainViewStateTest : public ::testing::Test {
protected:
    void answer()
    {
        // Matches the default delay, so one call completes requests just made; a request with a
        // 200 ms delay needs two.
        lists.clock.advance(100ms);
        QCoreApplication::processEvents();
    }

    // Declared before the view, whose fetch functions and running coroutines point into it, so it
    // is destroyed after the view.
    ScriptedLists lists;
    MainViewState view {MainViewState::Dependencies {
        .fetchRegions = [this] { return fetchRegions(&lists); },
        .fetchServers = [this] { return fetchServers(&lists); },
        .applicationVersion = QString(),
    }};
};

TEST_F(MainViewStateTest, SortedServersFollowTheListAndEveryLatencyThatArrives)
{
    SortedServersProvider &sorted = view.sortedServersProvider();
    EXPECT_TRUE(sorted.read().isLoading());
    EXPECT_FALSE(sorted.firstLatest());
    answer();
    ASSERT_TRUE(sorted.peek().hasData());
    EXPECT_EQ(ids(sorted.peek().items), (QStringList {"a", "b"}));

    view.serverPingsProvider().set(QStringLiteral("b"), 40);
    // A latency reorders the rows at once, without a new answer: b, measured at 40, passes the
    // unmeasured a, until a arrives with 12.
    EXPECT_EQ(ids(sorted.peek().items), (QStringList {"b", "a"}));
    view.serverPingsProvider().set(QStringLiteral("a"), 12);
    EXPECT_EQ(sorted.firstLatest()->id(), QStringLiteral("a"));
}

TEST_F(MainViewStateTest, ARefetchKeepsTheRowsAndAFailedOneKeepsTheLatestList)
{
    ListHolder<Server> &servers = view.serversProvider();
    servers.read();
    answer();
    servers.invalidate();
    EXPECT_TRUE(servers.peek().hasData());
    EXPECT_TRUE(servers.peek().refetching);

    // The refetch has already begun with the old rows still shown; it fails because fetchServers
    // checks this flag after its delay.
    lists.fail = true;
    answer();
    EXPECT_TRUE(servers.peek().isError());
    EXPECT_FALSE(servers.peek().refetching);
    ASSERT_TRUE(servers.peek().latest);
    EXPECT_EQ(ids(*servers.peek().latest), (QStringList {"a", "b"}));
    // A tap still finds the list that arrived before the failure.
    EXPECT_EQ(view.sortedServersProvider().firstLatest()->id(), QStringLiteral("a"));
}

TEST_F(MainViewStateTest, AnotherUserRefetchesBothListsButKeepsTheLatencyTables)
{
    view.regionsProvider().read();
    view.serversProvider().read();
    answer();
    view.regionPingsProvider().set(QStringLiteral("de"), 30);
    view.serverPingsProvider().set(QStringLiteral("a"), 50);

    view.onUserChanged(QStringLiteral("user-2"));
    EXPECT_TRUE(view.regionsProvider().peek().isLoading());
    EXPECT_FALSE(view.regionsProvider().peek().latest);
    // One fetch came from read() and the second from the user change itself, with no reader asking
    // again. The rows of the previous user are gone at once, including the latest list.
    EXPECT_EQ(lists.regionFetches, 2);
    EXPECT_EQ(lists.serverFetches, 2);
    EXPECT_EQ(latencyOf(view.regionPingsProvider().table(), QStringLiteral("de")), 30);
    EXPECT_EQ(latencyOf(view.serverPingsProvider().table(), QStringLiteral("a")), 50);

    answer();
    EXPECT_TRUE(view.serversProvider().peek().hasData());
}

TEST_F(MainViewStateTest, SigningOutForgetsTheListsWithoutAskingTheBackend)
{
    view.regionsProvider().read();
    answer();
    view.onUserChanged(QString());
    EXPECT_TRUE(view.regionsProvider().peek().isLoading());
    // The list is back to loading, yet peek() has started nothing, so the count stays at 1 until
    // the next read().
    EXPECT_EQ(lists.regionFetches, 1);
    // The next reader (after the next sign-in) fetches.
    view.regionsProvider().read();
    EXPECT_EQ(lists.regionFetches, 2);
}

TEST_F(MainViewStateTest, AResultOvertakenByAReloadIsDropped)
{
    lists.servers = {server("old")};
    // Both requests start at virtual time 0: the old list is due at 200 ms, the new one at 100 ms.
    // The first answer() delivers the new list, the second lets the old one arrive late, and it
    // must not replace the new rows.
    lists.delay = 200ms;
    view.serversProvider().read();
    lists.servers = {server("new")};
    lists.delay = 100ms;
    view.onUserChanged(QStringLiteral("user-2"));
    answer();
    answer();
    EXPECT_EQ(ids(view.serversProvider().peek().items), (QStringList {"new"}));
}

TEST(MainViewStateVersion, FallsBackWhenThePlatformHasNone)
{
    // The fetch functions can stay empty because only the version is asked for and no list is
    // read.
    MainViewState unknown({{}, {}, QString()});
    MainViewState known({{}, {}, QStringLiteral("2.3.4")});
    EXPECT_EQ(unknown.appVersion(), QStringLiteral("1.0.0"));
    EXPECT_EQ(known.appVersion(), QStringLiteral("2.3.4"));
}

} // namespace
