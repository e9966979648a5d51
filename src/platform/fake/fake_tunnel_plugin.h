#pragma once

#include "platform/tunnel_plugin.h"

#include <QList>
#include <QStringList>

#include <chrono>

namespace talvik {

class Clock;

// A scriptable tunnel plug-in. It records every request, answers "stage" with
// a chosen code and can make any request fail. With a clock, requests can be
// slow: a request of a method listed in `delays` completes that long later in
// the clock's time (a slow "start" or "stop" overlapping other operations).
//
// The fake also models the one tunnel: `running` becomes true when a "start"
// completes and false when a "stop" completes. With `stageFollowsTunnel`,
// "stage" answers "connected" or "disconnected" from it instead of
// `stageAnswer`.
class FakeTunnelPlugin final : public TunnelPlugin {
public:
    struct Call {
        QString method;
        QMap<QString, QString> arguments;
    };

    FakeTunnelPlugin() = default;
    explicit FakeTunnelPlugin(Clock &clock) : m_clock(&clock) {}

    QCoro::Task<std::optional<QString>> request(QString method, QMap<QString, QString> arguments) override;

    // Sends a stage event to the subscribers, at once.
    void emitStage(const QString &code) { emit stageEvent(code); }

    // The methods of the calls made so far, in order.
    QStringList methods() const;
    // The arguments of the last call of a method (empty when none).
    QMap<QString, QString> lastArguments(const QString &method) const;

    std::optional<QString> stageAnswer = QStringLiteral("disconnected");
    bool stageFollowsTunnel = false;
    // Methods whose requests throw TunnelPluginError (after their delay).
    QStringList failingMethods;
    QMap<QString, std::chrono::milliseconds> delays;
    QList<Call> calls;
    bool running = false;
    // Requests started but not yet completed.
    int inFlight = 0;

private:
    Clock *m_clock = nullptr;
};

} // namespace talvik
