/*
 * Checks the rules that turn a connection flag and a latency into a verdict, a text and a fill,
 * then drives the live model that feeds them. The fixture owns a virtual clock, a latency table
 * and a probe with scripted answers. A test sets a server and the connection, advances the clock
 * by exact steps, and compares the recorded questions, the table and the shown text. Time passes
 * only through the clock, so ten-second periods are checked to the millisecond.
 */
#include "l10n/l10n.h"
#include "platform/fake/virtual_clock.h"
#include "ui/main/dashboard/connection_quality.h"

#include <gtest/gtest.h>

using namespace talvik;
using namespace std::chrono_literals;

// The rows sit on both sides of each limit: 59 ms is still Excellent and 60 ms is Good, 119 ms is
// Good and 120 ms is Weak. The first row has a latency of 30 ms but no connection, so it shows
// that the connection flag is judged first.
TEST(QualityVerdict, BoundariesAndTexts)
{
    detail::setCurrentLanguage(AppLanguage::English);
    struct Case {
        bool connected;
        std::optional<int> latency;
        QualityVerdict verdict;
        QString text;
        double fill;
    };
    const Case cases[] = {
        {false, 30, QualityVerdict::NoConnection, QStringLiteral("No connection"), 0.0},
        {true, std::nullopt, QualityVerdict::Measuring, QStringLiteral("Measuring…"), 0.0},
        {true, 59, QualityVerdict::Excellent, QStringLiteral("Excellent · 59 ms"), 1.0},
        {true, 60, QualityVerdict::Good, QStringLiteral("Good · 60 ms"), 0.66},
        {true, 119, QualityVerdict::Good, QStringLiteral("Good · 119 ms"), 0.66},
        {true, 120, QualityVerdict::Weak, QStringLiteral("Weak · 120 ms"), 0.33},
    };
    for (const Case &c : cases) {
        const QualityVerdict verdict = qualityVerdict(c.connected, c.latency);
        EXPECT_EQ(verdict, c.verdict) << c.text.toStdString();
        EXPECT_EQ(qualityText(verdict, c.latency), c.text);
        EXPECT_DOUBLE_EQ(qualityFill(verdict), c.fill) << c.text.toStdString();
    }
    // The text is built in the language current at the call. That setting outlives the test, so it
    // goes back to English at the end.
    detail::setCurrentLanguage(AppLanguage::Russian);
    EXPECT_EQ(qualityText(QualityVerdict::Good, 72), QStringLiteral("Хорошее · 72 мс"));
    EXPECT_EQ(qualityText(QualityVerdict::Measuring, std::nullopt), QStringLiteral("Измеряем…"));
    detail::setCurrentLanguage(AppLanguage::English);
}

namespace {

// An indicator over a virtual clock whose probe answers each endpoint with
// its scripted latency 50 ms after it was asked, and records every question.
class QualityFixture : public ::testing::Test {
protected:
    QualityFixture()
    {
        detail::setCurrentLanguage(AppLanguage::English);
        // The lambda is not a coroutine itself; it passes the fixture pointer to a static one. The
        // coroutine's frame then holds copies of its parameters and doesn't depend on the lambda's
        // captures, which matters when the model is destroyed while a probe is suspended.
        model = std::make_unique<ConnectionQualityModel>(clock, pings, [this](QString endpoint) {
            return answer(this, std::move(endpoint));
        });
    }

    static QCoro::Task<std::optional<int>> answer(QualityFixture *self, QString endpoint)
    {
        // The question is recorded before the first suspension, and a QCoro task starts running
        // when it is called, so tests see it without advancing the clock.
        self->asked.append(endpoint);
        // Read before the sleep, so a script changed during the 50 ms affects only the next probe.
        // An endpoint with no script yields an empty optional, which counts as a failed
        // measurement.
        const std::optional<int> latency = self->latencies.value(endpoint);
        co_await self->clock.sleep(50ms);
        co_return latency;
    }

    static Server server(const QString &id)
    {
        return Server(id, id, QStringLiteral("City"), QStringLiteral("NL"), id + QStringLiteral(":51820"));
    }

    VirtualClock clock;
    LatencyTableHolder pings;
    QHash<QString, std::optional<int>> latencies;
    QStringList asked;
    // Declared last and so destroyed first, while the clock and the table it was given still
    // exist.
    std::unique_ptr<ConnectionQualityModel> model;
};

} // namespace

TEST_F(QualityFixture, ShowsTheInitialLatencyUntilItsOwnMeasurementThenEveryTenSeconds)
{
    latencies[QStringLiteral("a:51820")] = 130;
    model->setServer(server(QStringLiteral("a")));
    model->setInitialLatency(45);
    EXPECT_EQ(model->text(), QStringLiteral("No connection"));
    EXPECT_TRUE(asked.isEmpty());

    model->setConnected(true);
    EXPECT_EQ(asked, QStringList {QStringLiteral("a:51820")});
    EXPECT_EQ(model->text(), QStringLiteral("Excellent · 45 ms"));

    clock.advance(50ms);
    EXPECT_EQ(latencyOf(pings.table(), QStringLiteral("a")), 130);
    EXPECT_EQ(model->text(), QStringLiteral("Weak · 130 ms"));

    // The next measurement fails: it writes a failure, and the initial
    // latency shows again.
    latencies[QStringLiteral("a:51820")] = std::nullopt;
    // 50 + 9949 ms is 9999 ms after connecting, one short of the period. The next millisecond asks
    // again, so the period runs from the start of a probe, not from its answer.
    clock.advance(9949ms);
    EXPECT_EQ(asked.size(), 1);
    clock.advance(1ms);
    EXPECT_EQ(asked.size(), 2);
    clock.advance(50ms);
    EXPECT_TRUE(pings.table().contains(QStringLiteral("a")));
    EXPECT_EQ(model->text(), QStringLiteral("Excellent · 45 ms"));
}

TEST_F(QualityFixture, AnotherServerRestartsAtOnceAndTheSameIdDoesNot)
{
    model->setServer(server(QStringLiteral("a")));
    model->setConnected(true);
    clock.advance(3000ms);
    ASSERT_EQ(asked.size(), 1);

    // The same id with another record changes nothing in the schedule.
    model->setServer(server(QStringLiteral("a")).copyWith({.city = QStringLiteral("Elsewhere")}));
    EXPECT_EQ(asked.size(), 1);

    // The switch happens at 3000 ms. The old schedule would have asked at 10000 ms, the new one
    // asks at 13000 ms.
    model->setServer(server(QStringLiteral("b")));
    EXPECT_EQ(asked.last(), QStringLiteral("b:51820"));
    // The new timer counts from the switch: nothing 7 s after the old start.
    clock.advance(7000ms);
    EXPECT_EQ(asked.size(), 2);
    clock.advance(3000ms);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.last(), QStringLiteral("b:51820"));
}

TEST_F(QualityFixture, DisconnectStopsTheTimerAndReconnectProbesAtOnce)
{
    model->setServer(server(QStringLiteral("a")));
    model->setConnected(true);
    // Lets the probe's 50 ms sleep run out, so that a timer still counted after the disconnect
    // could only be the model's own.
    clock.advance(100ms);
    model->setConnected(false);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    EXPECT_EQ(model->text(), QStringLiteral("No connection"));
    clock.advance(60s);
    EXPECT_EQ(asked.size(), 1);

    model->setConnected(true);
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(QualityFixture, AServerWithoutEndpointIsNeverProbed)
{
    // With no endpoint there is nothing to ask, even over two full periods, and the initial 70 ms
    // keeps supplying the verdict.
    model->setServer(Server(QStringLiteral("region:de"), QStringLiteral("Germany"), QString(),
                            QStringLiteral("DE"), std::nullopt));
    model->setInitialLatency(70);
    model->setConnected(true);
    clock.advance(20s);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(model->text(), QStringLiteral("Good · 70 ms"));
}

TEST_F(QualityFixture, AMeasurementEndingAfterTheIndicatorWritesNothing)
{
    model->setServer(server(QStringLiteral("a")));
    latencies[QStringLiteral("a:51820")] = 20;
    model->setConnected(true);
    // The probe is suspended here. It still resumes at 50 ms and returns 20, but its result must
    // not reach the table once the model is gone.
    model.reset();
    clock.advance(50ms);
    EXPECT_FALSE(pings.table().contains(QStringLiteral("a")));
}
