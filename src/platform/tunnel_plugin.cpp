/*
 * Turns the plug-in's stage codes into TunnelStage values through one table that both public
 * functions search, each with its own fallback for a code the table lacks.
 */
#include "platform/tunnel_plugin.h"

#include <array>
#include <utility>

namespace talvik {

namespace {

// The count is written out, so it has to grow with each new row.
constexpr std::array<std::pair<const char *, TunnelStage>, 11> stageCodes {{
    {"connected", TunnelStage::Connected},
    {"connecting", TunnelStage::Connecting},
    {"disconnecting", TunnelStage::Disconnecting},
    {"disconnected", TunnelStage::Disconnected},
    {"wait_connection", TunnelStage::WaitConnection},
    {"authenticating", TunnelStage::Authenticating},
    {"reconnect", TunnelStage::Reconnect},
    {"no_connection", TunnelStage::NoConnection},
    {"prepare", TunnelStage::Prepare},
    {"denied", TunnelStage::Denied},
    {"exiting", TunnelStage::Exiting},
}};

std::optional<TunnelStage> knownStage(const QString &code)
{
    // The match is exact, case included: "Connected" is not found, so an answer reads it as
    // Disconnected and an event as NoConnection.
    for (const auto &[text, stage] : stageCodes) {
        if (code == QLatin1String(text))
            return stage;
    }
    return std::nullopt;
}

} // namespace

TunnelStage stageFromAnswer(const std::optional<QString> &answer)
{
    if (!answer)
        return TunnelStage::Disconnected;
    // A "denied" answer stays Denied here, unlike in stageFromEvent.
    return knownStage(*answer).value_or(TunnelStage::Disconnected);
}

TunnelStage stageFromEvent(const QString &code)
{
    const std::optional<TunnelStage> stage = knownStage(code);
    if (!stage)
        return TunnelStage::NoConnection;
    return *stage == TunnelStage::Denied ? TunnelStage::Disconnected : *stage;
}

} // namespace talvik
