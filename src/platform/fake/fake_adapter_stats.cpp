#include "platform/fake/fake_adapter_stats.h"

#include "platform/clock.h"

namespace talvik {

QCoro::Task<AdapterTraffic> FakeAdapterStats::read()
{
    ++reads;
    if (script.isEmpty()) {
        // Copied first: GCC 12 would move from a co_returned member.
        const AdapterTraffic answer = traffic;
        co_return answer;
    }
    const Answer answer = script.takeFirst();
    if (answer.delay.count() > 0)
        co_await m_clock.sleep(answer.delay);
    co_return answer.traffic;
}

} // namespace talvik
