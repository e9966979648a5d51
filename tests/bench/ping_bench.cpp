// Pings many hosts at once with the client's latency probe and reports how
// long the whole pass took next to its slowest single probe: the pass should
// take about as long as its slowest probe, whatever the number of hosts.
//
//   talvik_ping_bench [--port N] HOST...

#include "platform/qt/event_loop_clock.h"
#include "services/tcp_ping.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace talvik;

namespace {

struct Pass {
    int pending = 0;
    int failed = 0;
    int slowest = 0;
};

QCoro::Task<> probeOne(QString host, EventLoopClock *clock, quint16 port, Pass *pass)
{
    const std::optional<int> latency = co_await tcpPing(host, *clock, port);
    if (latency)
        pass->slowest = std::max(pass->slowest, *latency);
    else
        ++pass->failed;
    if (--pass->pending == 0)
        QCoreApplication::quit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList hosts = app.arguments().mid(1);
    quint16 port = tcpPingPort;
    if (hosts.size() >= 2 && hosts.first() == QStringLiteral("--port")) {
        port = quint16(hosts.at(1).toUInt());
        hosts = hosts.mid(2);
    }
    if (hosts.isEmpty()) {
        std::fprintf(stderr, "usage: talvik_ping_bench [--port N] HOST...\n");
        return 2;
    }
    EventLoopClock clock;
    Pass pass;
    pass.pending = int(hosts.size());
    QElapsedTimer elapsed;
    elapsed.start();
    std::vector<QCoro::Task<>> probes;
    for (const QString &host : hosts)
        probes.push_back(probeOne(host, &clock, port, &pass));
    app.exec();
    const qint64 total = elapsed.elapsed();
    std::printf("hosts %lld  failed %d  slowest probe %d ms  whole pass %lld ms  overhead %lld ms\n",
                static_cast<long long>(hosts.size()), pass.failed, pass.slowest, static_cast<long long>(total),
                static_cast<long long>(total - pass.slowest));
    return pass.failed == 0 ? 0 : 1;
}
