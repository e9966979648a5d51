#pragma once

#include "app/main_view/int_holder.h"
#include "app/main_view/latency_table.h"
#include "app/main_view/list_holder.h"
#include "app/main_view/sorted_servers.h"
#include "models/region.h"
#include "models/server.h"

#include <QObject>

namespace talvik {

// The values the main window's panels share, held for the life of the process
// so that they outlive the screens reading them: the selected navigation tab,
// the region and server lists, the servers in latency order, the latency
// tables of regions and servers, and the application's version.
class MainViewState : public QObject {
    Q_OBJECT
    // For QML: the navigation tab, the two latency tables and the version.
    Q_PROPERTY(talvik::IntHolder *navTab READ navTab CONSTANT)
    Q_PROPERTY(talvik::IntHolder *settingsIndex READ settingsIndex CONSTANT)
    Q_PROPERTY(talvik::LatencyTableHolder *regionPings READ regionPings CONSTANT)
    Q_PROPERTY(talvik::LatencyTableHolder *serverPings READ serverPings CONSTANT)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)

public:
    enum NavTab { RegionsTab = 0, FavouritesTab = 1, SettingsTab = 2 };
    // The settings panel's pages, in the order of its sidebar.
    enum SettingsPage {
        VpnPage = 0,
        DnsPage = 1,
        KillSwitchPage = 2,
        SplitPage = 3,
        PreferencesPage = 4,
        LoggingPage = 5,
        AboutPage = 6,
    };
    Q_ENUM(SettingsPage)

    struct Dependencies {
        ListHolder<Region>::Fetch fetchRegions;
        ListHolder<Server>::Fetch fetchServers;
        // The running version; the footer shows "1.0.0" when it is empty.
        QString applicationVersion;
    };

    explicit MainViewState(Dependencies dependencies, QObject *parent = nullptr);

    IntHolder &mainNavTabProvider() { return m_navTab; }
    // The selected settings page; not stored, it starts at the VPN page.
    IntHolder &settingsIndexProvider() { return m_settingsIndex; }
    ListHolder<Region> &regionsProvider() { return m_regions; }
    ListHolder<Server> &serversProvider() { return m_servers; }
    SortedServersProvider &sortedServersProvider() { return m_sortedServers; }
    // By region slug; written by the regions panel.
    LatencyTableHolder &regionPingsProvider() { return m_regionPings; }
    // By server id (and "region:" + slug for a region's card); written by the
    // connection quality indicator.
    LatencyTableHolder &serverPingsProvider() { return m_serverPings; }
    QString appVersion() const { return m_appVersion; }

    IntHolder *navTab() { return &m_navTab; }
    IntHolder *settingsIndex() { return &m_settingsIndex; }
    LatencyTableHolder *regionPings() { return &m_regionPings; }
    LatencyTableHolder *serverPings() { return &m_serverPings; }

    // The signed-in user changed (empty: signed out). Both lists are
    // forgotten; lists that were in use are fetched again for a new user. The
    // latency tables stay as they are.
    void onUserChanged(const QString &userId);

private:
    IntHolder m_navTab {RegionsTab};
    IntHolder m_settingsIndex {VpnPage};
    ListHolder<Region> m_regions;
    ListHolder<Server> m_servers;
    LatencyTableHolder m_regionPings;
    LatencyTableHolder m_serverPings;
    SortedServersProvider m_sortedServers;
    QString m_appVersion;
};

} // namespace talvik
