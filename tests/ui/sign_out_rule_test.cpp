/*
 * Runs isSignOut() over pairs of successive auth states: the answer is true when the earlier one
 * has a user and the next has none and is not loading.
 */
#include "ui/app/sign_out_rule.h"

#include <gtest/gtest.h>

using namespace talvik;

TEST(SignOutRule, OnlyALostUserWithNothingLoadingNavigates)
{
    const User someone = User().copyWith({.id = QStringLiteral("u1")});
    const AuthState signedIn = AuthState::signedIn(someone);
    const AuthState signedOut = AuthState::signedOut();
    struct Case {
        const char *name;
        AuthState previous;
        AuthState next;
        bool navigates;
    };
    // From signed in to no user, the loading flag decides: false gives true, even with an error
    // set, while initial() gives false. An error alone is no sign-out, as the last row shows.
    const Case cases[] = {
        {"sign-out", signedIn, signedOut, true},
        {"session refused after a cached restore", signedIn,
         AuthState(std::nullopt, false, QStringLiteral("x")), true},
        // Still loading: the restore or a verification has not ended yet.
        {"user gone while loading", signedIn, AuthState::initial(), false},
        {"restore ends signed out", AuthState::initial(), signedOut, false},
        {"sign-in", signedOut, signedIn, false},
        {"user kept, loading flag flips", signedIn, signedIn.copyWith({.isLoading = true}), false},
        {"still signed out, error shown", signedOut, AuthState(std::nullopt, false, QStringLiteral("x")),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSignOut(c.previous, c.next), c.navigates);
    }
}
