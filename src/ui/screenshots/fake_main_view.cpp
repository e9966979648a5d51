/*
 * Plays the backend and the latency probe for the main window from lists a caller may change at
 * will. The shared state calls back into fetchFakeRegions() and fetchFakeServers(), which hand a
 * copy of the current list and answer mode to a coroutine, so later changes affect only later
 * requests. Sample regions and sample latencies meet through the ping host, built from the
 * region's number in both.
 */
#include "fake_main_view.h"

#include <QCoroSignal>
#include <QTimer>

#include <stdexcept>

namespace talvik::screens {

namespace {

// The n-th sample region's ping host.
QString pingHostOf(int n)
{
    return QStringLiteral("127.0.0.%1").arg(n + 10);
}

Region sampleRegion(int n, const char *slug, const char *name, const char *country, int online, int total,
                    bool favourite = false, const char *cities = "")
{
    return Region().copyWith({.slug = QString::fromLatin1(slug),
                              .displayName = QString::fromUtf8(name),
                              .countryCode = QString::fromLatin1(country),
                              .nodesTotal = total,
                              .nodesOnline = online,
                              .isFavourite = favourite,
                              .isAvailable = online > 0,
                              .pingHost = pingHostOf(n),
                              .cities = QString::fromUtf8(cities)});
}

template<typename T> QCoro::Task<QList<T>> answerList(Clock *clock, FakeMainView::Answer answer, QList<T> list)
{
    // A day on the given clock stands for never; a clock moved that far would let the list be
    // answered after all.
    if (answer == FakeMainView::Answer::Never)
        co_await clock->sleep(std::chrono::hours(24));
    // Thrown inside the coroutine, so it reaches the caller at its co_await, not at the call.
    if (answer == FakeMainView::Answer::Failure)
        throw std::runtime_error("the backend is unreachable");
    co_return list;
}

} // namespace

QCoro::Task<QList<Region>> fetchFakeRegions(FakeMainView *view)
{
    // Counts requests, failed and unanswered ones included.
    ++view->regionFetches;
    return answerList(&view->m_clock, view->answer, view->regions);
}

QCoro::Task<QList<Server>> fetchFakeServers(FakeMainView *view)
{
    return answerList(&view->m_clock, view->answer, view->servers);
}

// The lambdas keep this, so the object must stay at its address for as long as the state may
// fetch.
FakeMainView::FakeMainView(Clock &clock)
    : m_clock(clock)
    , m_state(std::make_unique<MainViewState>(MainViewState::Dependencies {
          .fetchRegions = [this] { return fetchFakeRegions(this); },
          .fetchServers = [this] { return fetchFakeServers(this); },
          .applicationVersion = QStringLiteral("1.0.0"),
      }))
{
}

QList<Region> FakeMainView::sampleRegions()
{
    return {
        sampleRegion(0, "de-frankfurt", "Germany", "DE", 3, 3, true, "Frankfurt, Berlin"),
        sampleRegion(1, "nl-amsterdam", "Netherlands", "NL", 2, 2, true),
        sampleRegion(2, "fi-helsinki", "Finland", "FI", 1, 1),
        sampleRegion(3, "se-stockholm", "Sweden", "SE", 2, 3),
        sampleRegion(4, "pl-warsaw", "Poland", "PL", 2, 2),
        sampleRegion(5, "fr-paris", "France", "FR", 4, 5),
        sampleRegion(6, "gb-london", "United Kingdom", "GB", 3, 3),
        sampleRegion(7, "us-new-york", "United States", "US", 5, 6, false, "New York, Miami"),
        sampleRegion(8, "ca-toronto", "Canada", "CA", 2, 2),
        sampleRegion(9, "jp-tokyo", "Japan", "JP", 2, 2),
        sampleRegion(10, "sg-singapore", "Singapore", "SG", 0, 2),
        sampleRegion(11, "tr-istanbul", "Turkey", "TR", 21, 21),
    };
}

QHash<QString, int> FakeMainView::sampleLatencies()
{
    // Germany fastest, then the Nordics and the west of Europe, America and
    // Asia far; Turkey is never measured.
    const int byRegion[] = {24, 31, 47, 52, 63, 71, 88, 142, 156, 231, 45};
    QHash<QString, int> latencies;
    for (int n = 0; n < int(std::size(byRegion)); ++n)
        latencies.insert(pingHostOf(n), byRegion[n]);
    return latencies;
}

QCoro::Task<std::optional<int>> FakeMainView::probe(QString pingHost) const
{
    // The answer is read before suspending: the view may be gone when the
    // probe resumes (a screen torn down with its pings still running).
    const auto found = latencies.constFind(pingHost);
    const std::optional<int> answer = found == latencies.constEnd() ? std::nullopt : std::optional<int>(*found);
    // Answers on the next turn of the event loop, as a real probe never
    // answers inside the call that starts it.
    QTimer turn;
    // The timer lives in the coroutine's frame and so lasts through the wait.
    turn.setSingleShot(true);
    turn.start(0);
    co_await qCoro(&turn, &QTimer::timeout);
    co_return answer;
}

QList<Server> FakeMainView::sampleServers()
{
    // Addresses apart from the regions' .10 to .21, so no server shares a ping host with one.
    return {Server(QStringLiteral("de-fra-1"), QStringLiteral("Frankfurt #1"), QStringLiteral("Frankfurt"),
                   QStringLiteral("DE"), QStringLiteral("127.0.0.40:51820")),
            Server(QStringLiteral("nl-ams-1"), QStringLiteral("Amsterdam #1"), QStringLiteral("Amsterdam"),
                   QStringLiteral("NL"), QStringLiteral("127.0.0.41:51820"))};
}

} // namespace talvik::screens
