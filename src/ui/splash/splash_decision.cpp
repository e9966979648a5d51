/*
 * Picks the first screen's step; the order of the tests is their priority, so a required update
 * comes before the sign-in state.
 */
#include "ui/splash/splash_decision.h"

namespace talvik {

SplashDecision decideSplash(const AuthState &auth, const UpdateCheckState &check)
{
    using Step = SplashDecision::Step;
    if (auth.isLoading() || check.running || !check.finished)
        return {Step::ShowSplash, std::nullopt};
    if (check.newer && check.newer->required())
        return {Step::ShowForceUpdate, check.newer};
    return {auth.user() ? Step::GoMain : Step::GoLogin, std::nullopt};
}

} // namespace talvik
