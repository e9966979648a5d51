/*
 * Tells a finished sign-out apart from a state that is still loading.
 */
#include "ui/app/sign_out_rule.h"

namespace talvik {

bool isSignOut(const AuthState &previous, const AuthState &next)
{
    return previous.user().has_value() && !next.user().has_value() && !next.isLoading();
}

} // namespace talvik
