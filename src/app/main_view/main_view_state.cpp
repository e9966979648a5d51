/*
 * Hands the fetchers to the two lists and resets both on a user change. m_sortedServers reads
 * m_servers and m_serverPings while it is built, so it must stay declared after them.
 */
#include "app/main_view/main_view_state.h"

namespace talvik {

MainViewState::MainViewState(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_regions(std::move(dependencies.fetchRegions))
    , m_servers(std::move(dependencies.fetchServers))
    , m_sortedServers(m_servers, m_serverPings)
    , m_appVersion(dependencies.applicationVersion.isEmpty() ? QStringLiteral("1.0.0")
                                                             : dependencies.applicationVersion)
{
}

void MainViewState::onUserChanged(const QString &userId)
{
    const bool signedIn = !userId.isEmpty();
    // started() is evaluated before reload() clears that flag; a list nobody has read waits for
    // its first read().
    m_regions.reload(signedIn && m_regions.started());
    m_servers.reload(signedIn && m_servers.started());
}

} // namespace talvik
