/*
 * Drives the check for a newer version with scripted backend answers on a virtual clock, so each
 * moment of a running check can be inspected without waiting. A check starts by ensureStarted or
 * invalidate, calls the fetch function, and publishes its state when it starts and when it ends.
 * The tests follow those states through success, failure, repetition and overlap.
 */
#include "app/update_check.h"

#include "platform/fake/fixed_system_info.h"
#include "platform/fake/virtual_clock.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <variant>

using namespace talvik;
using namespace std::chrono_literals;

namespace {

// One answer of the backend: a record, or a failure to throw.
using Answer = std::variant<VersionInfo, std::runtime_error>;

// The answer is taken by value because the coroutine outlives the call that starts it; the clock
// is a reference and has to live until the sleep ends.
QCoro::Task<VersionInfo> answerLater(Clock &clock, milliseconds delay, Answer answer)
{
    co_await clock.sleep(delay);
    if (auto *failure = std::get_if<std::runtime_error>(&answer))
        throw *failure;
    co_return std::get<VersionInfo>(answer);
}

VersionInfo release(const char *latest)
{
    return VersionInfo(QString::fromLatin1(latest), std::nullopt, false);
}

class UpdateCheckTest : public ::testing::Test {
protected:
    // Connected before a test can start a check, so published holds the states from the very first
    // change.
    UpdateCheckTest()
    {
        system.version = QStringLiteral("1.4.2+build7");
        QObject::connect(
            &check, &UpdateCheck::stateChanged,
            [this](const UpdateCheckState &, const UpdateCheckState &next) { published.append(next); });
    }

    // Each check takes 100 ms and gives the next answer of the list.
    QList<Answer> answers;
    VirtualClock clock;
    FixedSystemInfo system;
    // takeFirst needs a non-empty list, so a test must queue one answer for each check it starts.
    UpdateCheck check {[this] { return answerLater(clock, 100ms, answers.takeFirst()); }, system};
    QList<UpdateCheckState> published;
};

} // namespace

TEST_F(UpdateCheckTest, FirstReadRunsTheCheckOnceAndAnyFailureMeansNoNewerVersion)
{
    struct Case {
        const char *name;
        Answer answer;
        std::optional<VersionInfo> newer;
    };
    // Versions compare number by number: 1.10.0 is newer than 1.4.2 because 10 exceeds 4, though
    // as text it would sort lower.
    const Case cases[] = {
        {"newer", release("1.10.0"), release("1.10.0")},
        // The build suffix of the running version is not part of it.
        {"same", release("1.4.2"), std::nullopt},
        {"rollback", release("1.3.9"), std::nullopt},
        {"failure", std::runtime_error("offline"), std::nullopt},
    };
    for (const Case &c : cases) {
        VirtualClock clock;
        Answer answer = c.answer;
        int fetches = 0;
        UpdateCheck single(
            [&] {
                ++fetches;
                return answerLater(clock, 100ms, answer);
            },
            system);
        EXPECT_FALSE(single.finished()) << c.name;
        single.ensureStarted();
        // The second call must not fetch again; fetches is compared with 1 below.
        single.ensureStarted();
        EXPECT_TRUE(single.running()) << c.name;
        clock.advance(100ms);
        EXPECT_EQ(single.state(), (UpdateCheckState {false, true, c.newer})) << c.name;
        EXPECT_EQ(fetches, 1) << c.name;
    }
}

TEST_F(UpdateCheckTest, CheckingAgainKeepsThePreviousResultUntilTheNewOneArrives)
{
    answers = {release("2.0.0"), release("1.0.0")};
    check.ensureStarted();
    clock.advance(100ms);
    ASSERT_TRUE(check.hasNewer());

    check.invalidate();
    // The new check is running, yet finished stays true and the old result remains visible.
    EXPECT_EQ(check.state(), (UpdateCheckState {true, true, release("2.0.0")}));
    clock.advance(100ms);
    EXPECT_EQ(check.state(), (UpdateCheckState {false, true, std::nullopt}));
    // Two checks, each publishing once at its start and once with its result.
    EXPECT_EQ(published.size(), 4);
}

TEST_F(UpdateCheckTest, AnOvertakenCheckPublishesNothing)
{
    answers = {release("3.0.0"), std::runtime_error("offline")};
    check.ensureStarted();
    // The first check is due at 100 ms. The second starts at 50 and is due at 150, so at 100 the
    // first answer arrives while the second is still running and is dropped.
    clock.advance(50ms);
    check.invalidate(); // the second check ends 50 ms after the first
    clock.advance(50ms);
    EXPECT_TRUE(check.running());
    EXPECT_FALSE(check.hasNewer());
    clock.advance(50ms);
    EXPECT_EQ(check.state(), (UpdateCheckState {false, true, std::nullopt}));
    // Running, then the second check's result: the first one never showed.
    EXPECT_EQ(published.size(), 2);
}
