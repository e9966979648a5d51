/*
 * Tabulates the step decideSplash() must choose for a given auth state and update check state.
 * Waiting comes first: the splash stays while the restore is loading or the check is running or
 * unfinished. A required newer version then goes ahead of any routing, and after that the presence
 * of a user decides between the main screen and the login.
 */
#include "ui/splash/splash_decision.h"

#include <gtest/gtest.h>

using namespace talvik;
using Step = SplashDecision::Step;

namespace {

// The two flags are set independently because a repeated check is both running and finished. An
// absent `newer` covers a check that failed as well as one that found nothing.
UpdateCheckState check(bool running, bool finished, std::optional<VersionInfo> newer = std::nullopt)
{
    UpdateCheckState state;
    state.running = running;
    state.finished = finished;
    state.newer = std::move(newer);
    return state;
}

const User someone = User().copyWith({.id = QStringLiteral("u1")});
// In the table these two differ in effect by the last argument: true stops at the forced update,
// false is routed as if there were no newer version.
const VersionInfo required(QStringLiteral("2.0.0"), std::nullopt, true);
const VersionInfo optional(QStringLiteral("1.5.0"), std::nullopt, false);

} // namespace

TEST(SplashDecision, WaitsForRestoreAndCheckThenRoutes)
{
    struct Case {
        const char *name;
        AuthState auth;
        UpdateCheckState check;
        SplashDecision expected;
    };
    // The version belongs to the expected result only with ShowForceUpdate. For the other steps it
    // must be empty, so GoLogin carrying 1.5.0 would fail.
    const Case cases[] = {
        // The restore outlasting a finished check keeps the splash.
        {"restoring", AuthState::initial(), check(false, true), {Step::ShowSplash, {}}},
        {"restoring, required newer",
         AuthState::initial(),
         check(false, true, required),
         {Step::ShowSplash, {}}},
        {"check not started", AuthState::signedOut(), check(false, false), {Step::ShowSplash, {}}},
        {"first check running", AuthState::signedIn(someone), check(true, false), {Step::ShowSplash, {}}},
        // A re-run keeps the earlier answer visible but still counts as running.
        {"re-run running", AuthState::signedOut(), check(true, true, required), {Step::ShowSplash, {}}},
        {"required newer, signed in",
         AuthState::signedIn(someone),
         check(false, true, required),
         {Step::ShowForceUpdate, required}},
        {"required newer, signed out",
         AuthState::signedOut(),
         check(false, true, required),
         {Step::ShowForceUpdate, required}},
        {"optional newer, signed out",
         AuthState::signedOut(),
         check(false, true, optional),
         {Step::GoLogin, {}}},
        {"optional newer, signed in",
         AuthState::signedIn(someone),
         check(false, true, optional),
         {Step::GoMain, {}}},
        // A failed check finishes with nothing: never blocks the splash.
        {"no newer, signed out", AuthState::signedOut(), check(false, true), {Step::GoLogin, {}}},
        {"no newer, signed in", AuthState::signedIn(someone), check(false, true), {Step::GoMain, {}}},
        // A failed sign-in leaves an error but no user.
        {"error, no user",
         AuthState(std::nullopt, false, QStringLiteral("nope")),
         check(false, true),
         {Step::GoLogin, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decideSplash(c.auth, c.check), c.expected);
    }
}
