/*
 * Builds sign-in states, either from given values or as a copy that keeps the user of an existing
 * state.
 */
#include "services/auth_state.h"

namespace talvik {

AuthState::AuthState(std::optional<User> user, bool isLoading, std::optional<QString> error)
    : m_user(std::move(user))
    , m_isLoading(isLoading)
    , m_error(std::move(error))
{
}

AuthState AuthState::copyWith(const Patch &patch) const
{
    return AuthState(m_user, patch.isLoading.value_or(m_isLoading), patch.error);
}

} // namespace talvik
