#pragma once

#include "app/update_check.h"
#include "models/version_info.h"
#include "services/auth_state.h"

#include <optional>

namespace talvik {

// What the first screen does with the sign-in state and the version check.
struct SplashDecision {
    enum class Step {
        ShowSplash, // the session restore or the version check is still running
        ShowForceUpdate, // a newer version is required: block in place
        GoLogin, // nobody is signed in
        GoMain, // a user is signed in
    };

    Step step = Step::ShowSplash;
    // The required version, for ShowForceUpdate only.
    std::optional<VersionInfo> forceUpdateVersion;

    bool operator==(const SplashDecision &) const = default;
};

// The first screen waits for both the session restore and a finished version
// check (a re-run counts as running); a required newer version blocks, any
// other outcome routes by whether a user is signed in.
SplashDecision decideSplash(const AuthState &auth, const UpdateCheckState &check);

} // namespace talvik
