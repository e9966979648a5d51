#include "app/auto_connect.h"

#include "platform/clock.h"

#include <QPointer>

namespace talvik {

namespace {

QCoro::Task<> delayedAutoconnect(Clock &clock, QPointer<QObject> owner, std::function<QCoro::Task<>()> autoConnect)
{
    co_await clock.sleep(kAutoConnectDelay);
    if (!owner)
        co_return;
    try {
        co_await autoConnect();
    } catch (const std::exception &) {
        // Resuming is a convenience: the user can still connect by hand.
    }
}

} // namespace

void scheduleAutoconnect(Clock &clock, QObject *owner, std::function<QCoro::Task<>()> autoConnect)
{
    QCoro::connect(delayedAutoconnect(clock, QPointer<QObject>(owner), std::move(autoConnect)), owner, [] {});
}

} // namespace talvik
