#pragma once

#include "platform/clock.h"
#include "ui/login/sign_in_steps.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace talvik::test {

// The sign-in state as the screen sees it: every request takes a second of
// virtual time and gives the configured answer, success unless told otherwise.
class FakeSignInSteps final : public SignInSteps {
public:
    explicit FakeSignInSteps(Clock &clock)
        : m_clock(clock)
    {
    }

    QCoro::Task<std::optional<QString>> requestEmailCode(QString email) override
    {
        requestedEmails.append(email);
        co_await m_clock.sleep(requestTime);
        const std::optional<QString> answer = requestFailure;
        co_return answer;
    }

    QCoro::Task<bool> loginWithEmailCode(QString email, QString code) override
    {
        verifications.append({email, code});
        co_await m_clock.sleep(requestTime);
        const bool answer = signInSucceeds;
        co_return answer;
    }

    std::optional<QString> publishedError() const override { return stateError; }

    static constexpr milliseconds requestTime {1000};
    std::optional<QString> requestFailure;
    bool signInSucceeds = true;
    std::optional<QString> stateError;
    QStringList requestedEmails;
    QList<std::pair<QString, QString>> verifications;

private:
    Clock &m_clock;
};

} // namespace talvik::test
