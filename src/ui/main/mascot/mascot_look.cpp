/*
 * Chooses the mascot's animation for a status, the flag's country for a tunnel state, and whether
 * that flag's picture should be loaded now.
 */
#include "mascot_look.h"

namespace talvik {

MascotLook mascotLook(VpnStatus status)
{
    switch (status) {
    case VpnStatus::Connected:
        return {QUrl(QStringLiteral("qrc:/assets/lottie/cat_connected.json")), 0.95, 50};
    case VpnStatus::Connecting:
        return {QUrl(QStringLiteral("qrc:/assets/lottie/cat_connecting.json")), 0.62, 0};
    case VpnStatus::Disconnected:
    case VpnStatus::Error:
        break;
    }
    return {QUrl(QStringLiteral("qrc:/assets/lottie/cat_idle.json")), 1.0, 0};
}

QString flagCountryCode(const VpnState &state)
{
    // A region without a country code falls through to the server's code.
    if (state.region() && !state.region()->countryCode().isEmpty())
        return state.region()->countryCode().toLower();
    if (state.server())
        return state.server()->countryCode().toLower();
    return {};
}

bool FlagPrecache::take(const QString &countryCode)
{
    // Only the last code is remembered: de, de, fr, de gives true, false, true, true.
    if (countryCode.isEmpty() || countryCode == m_last)
        return false;
    m_last = countryCode;
    return true;
}

} // namespace talvik
