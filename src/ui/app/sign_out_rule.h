#pragma once

#include "services/auth_state.h"

namespace talvik {

// True when a change of the sign-in state means the user is gone for good:
// there was a user, there is none now, and nothing is loading. Only then does
// the root replace every screen with the sign-in screen.
bool isSignOut(const AuthState &previous, const AuthState &next);

} // namespace talvik
