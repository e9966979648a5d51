/*
 * Turns the tunnel state into what the mascot displays. setVpnState updates the loop controller,
 * the look and the flag, and asks for the flag's picture ahead of use; for an object made by QML
 * that request is held back until componentComplete.
 */
#include "cat_mascot.h"

#include "ui/main/flag_images.h"
#include "ui/state/qml_services.h"

#include <cmath>

namespace talvik {

CatMascot::CatMascot(QObject *parent)
    : QObject(parent)
    , m_look(mascotLook(VpnStatus::Disconnected))
    , m_flagBaseUrl(qmlServices().flagImageBaseUrl)
{
}

void CatMascot::setVpnState(const VpnState &state)
{
    if (state == m_state)
        return;
    const QString oldCode = flagCountryCode(m_state);
    m_state = state;
    // start does nothing while the loop is running, so a changed state that is still connected
    // doesn't send the ball back to the beginning.
    if (connected())
        m_controller.start();
    else
        m_controller.stop();
    // Disconnected and Error share an asset, so going between them emits no lookChanged.
    if (const MascotLook look = mascotLook(state.status()); look.asset != m_look.asset) {
        m_look = look;
        emit lookChanged();
    }
    if (flagCountryCode(m_state) != oldCode)
        emit flagChanged();
    emit vpnStateChanged();
    if (m_complete)
        maybePrecacheFlag();
}

void CatMascot::setFlagImageBaseUrl(const QString &url)
{
    if (url == m_flagBaseUrl)
        return;
    m_flagBaseUrl = url;
    emit flagChanged();
}

QUrl CatMascot::flagUrl() const
{
    return flagImageUrl(m_flagBaseUrl, 160, flagCountryCode(m_state));
}

void CatMascot::animationLoaded(double milliseconds, int frames)
{
    if (!connected() || milliseconds <= 0)
        return;
    m_controller.setPeriod(static_cast<int>(std::lround(milliseconds)));
    m_controller.setSteps(frames);
}

void CatMascot::componentComplete()
{
    m_complete = true;
    maybePrecacheFlag();
}

void CatMascot::maybePrecacheFlag()
{
    if (m_precache.take(flagCountryCode(m_state)))
        emit precacheRequested(flagUrl());
}

} // namespace talvik
