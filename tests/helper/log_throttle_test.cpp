#include "log_throttle.h"

#include <gtest/gtest.h>

namespace talvik::helper {
namespace {

TEST(LogThrottle, LetsEachKeyThroughOncePerIntervalAndCountsWhatItHeldBack)
{
    using std::chrono::seconds;
    LogThrottle throttle(seconds(60));
    const LogThrottle::Clock::time_point start {};
    struct Step {
        const char *key;
        int second;
        std::optional<qsizetype> expected; // nullopt: held back
    };
    const Step steps[] = {
        {"stage", 0, 0},          // the first line of a key
        {"stage", 1, std::nullopt},
        {"stats", 1, 0},          // keys are counted apart
        {"stage", 59, std::nullopt},
        {"stage", 60, 2},         // a full interval later, with the two held back
        {"stage", 61, std::nullopt},
        {"stats", 300, 0},        // nothing held back in between
        {"stage", 300, 1},
        {"stage", 359, std::nullopt}, // the interval counts from the last line let through
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(testing::Message() << step.key << " at " << step.second << " s");
        EXPECT_EQ(throttle.admit(QString::fromLatin1(step.key), start + seconds(step.second)), step.expected);
    }
}

} // namespace
} // namespace talvik::helper
