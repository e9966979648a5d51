#pragma once

#include "app/main_view/main_view_state.h"
#include "platform/clock.h"

#include <memory>

namespace talvik::screens {

// The main window's shared values over a scripted backend: the region and
// server lists answer at once, fail, or never answer, as the test or the
// screenshot tool says at the moment of the request.
class FakeMainView {
public:
    enum class Answer { Lists, Failure, Never };

    explicit FakeMainView(Clock &clock);

    MainViewState &state() { return *m_state; }

    Answer answer = Answer::Lists;
    QList<Region> regions = sampleRegions();
    QList<Server> servers = sampleServers();
    int regionFetches = 0;
    // What the latency probe answers, by ping host; a host not listed gets
    // no latency.
    QHash<QString, int> latencies = sampleLatencies();
    // The latency probe of the panels over `latencies`; it answers on the
    // next turn of the event loop.
    QCoro::Task<std::optional<int>> probe(QString pingHost) const;

    // Twelve regions across Europe, America and Asia: two favourites, one
    // unavailable, one with cities, one with a single node.
    static QList<Region> sampleRegions();
    static QList<Server> sampleServers();
    // Latencies for the sample regions' ping hosts (loopback addresses, so
    // even a real probe never leaves the machine).
    static QHash<QString, int> sampleLatencies();

private:
    Clock &m_clock;
    std::unique_ptr<MainViewState> m_state;

    friend QCoro::Task<QList<Region>> fetchFakeRegions(FakeMainView *view);
    friend QCoro::Task<QList<Server>> fetchFakeServers(FakeMainView *view);
};

} // namespace talvik::screens
