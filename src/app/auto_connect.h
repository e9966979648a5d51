#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>

namespace talvik {

class Clock;

// How long start-up waits before resuming the last connection: time for the
// splash screen to restore the signed-in session first.
inline constexpr std::chrono::seconds kAutoConnectDelay{4};

// After the delay on `clock`, runs `autoConnect` once; any failure is
// swallowed. `owner` ends the wait early when it is destroyed.
void scheduleAutoconnect(Clock &clock, QObject *owner, std::function<QCoro::Task<>()> autoConnect);

} // namespace talvik
