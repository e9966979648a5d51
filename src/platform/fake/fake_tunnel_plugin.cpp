/*
 * Plays each request in fixed steps: record the call, wait out the method's delay, fail if told
 * to, then update the modelled tunnel or answer the stage.
 */
#include "platform/fake/fake_tunnel_plugin.h"

#include "platform/clock.h"

#include <QPointer>

namespace talvik {

QCoro::Task<std::optional<QString>> FakeTunnelPlugin::request(QString method, QMap<QString, QString> arguments)
{
    // Recorded before the wait, so the list follows the order in which requests began and includes
    // those that fail later.
    calls.append(Call{method, arguments});
    QPointer<FakeTunnelPlugin> self(this);
    ++inFlight;
    const std::chrono::milliseconds delay = delays.value(method, std::chrono::milliseconds(0));
    if (m_clock && delay.count() > 0)
        co_await m_clock->sleep(delay);
    // The plug-in may be destroyed during the wait; the guarded pointer is then null and no member
    // may be touched.
    if (!self)
        co_return std::nullopt;
    // Lowered before the failure check, so a throwing request is no longer counted.
    --inFlight;
    if (failingMethods.contains(method))
        throw TunnelPluginError("tunnel plug-in request failed: " + method.toStdString());
    if (method == QLatin1String("start"))
        running = true;
    else if (method == QLatin1String("stop"))
        running = false;
    else if (method == QLatin1String("stage")) {
        if (stageFollowsTunnel)
            co_return running ? QStringLiteral("connected") : QStringLiteral("disconnected");
        // Copied first: GCC 12 would move from a co_returned member.
        const std::optional<QString> answer = stageAnswer;
        co_return answer;
    }
    co_return std::nullopt;
}

QStringList FakeTunnelPlugin::methods() const
{
    QStringList names;
    for (const Call &call : calls)
        names.append(call.method);
    return names;
}

QMap<QString, QString> FakeTunnelPlugin::lastArguments(const QString &method) const
{
    // Searched from the newest call backwards.
    for (auto it = calls.crbegin(); it != calls.crend(); ++it) {
        if (it->method == method)
            return it->arguments;
    }
    return {};
}

} // namespace talvik
