/*
 * Derives what the dashboard shows from the tunnel's state and the main view's servers, regions
 * and latencies, and passes button presses and circle taps on to the tunnel. The getters work out
 * their values when read, starting from a fresh state() where they need one, and the constructor
 * forwards the sources' change signals as changed so that readers ask again. On the card a region
 * in the state takes precedence over a server, and without either the first sorted server stands
 * in.
 */
#include "ui/main/dashboard/dashboard_model.h"

#include "app/main_view/main_view_state.h"
#include "l10n/l10n.h"
#include "ui/main/dashboard/connection_quality.h"
#include "ui/main/dashboard/dashboard_rules.h"
#include "ui/state/qml_services.h"
#include "ui/state/tunnel_view.h"

namespace talvik {

namespace {

TunnelView &uiTunnel()
{
    TunnelView *tunnel = qmlServices().tunnel;
    // qFatal() ends the program, so the dereference below is reached only with a tunnel.
    if (!tunnel)
        qFatal("The dashboard needs the tunnel, which was not provided");
    return *tunnel;
}

MainViewState &uiMainView()
{
    MainViewState *mainView = qmlServices().mainView;
    if (!mainView)
        qFatal("The dashboard needs the main window's shared values, which were not provided");
    return *mainView;
}

} // namespace

DashboardModel::DashboardModel(QObject *parent)
    : DashboardModel(uiTunnel(), uiMainView(), parent)
{
}

DashboardModel::DashboardModel(TunnelView &tunnel, MainViewState &mainView, QObject *parent)
    : QObject(parent)
    , m_tunnel(&tunnel)
    , m_mainView(mainView)
{
    connect(&tunnel, &TunnelView::stateChanged, this, &DashboardModel::changed);
    // The server card shows the first server as soon as the list arrives.
    connect(&mainView.sortedServersProvider(), &ListHolderSignals::changed, this, &DashboardModel::changed);
    connect(&mainView.regionPingsProvider(), &LatencyTableHolder::changed, this, &DashboardModel::changed);
    connect(&mainView.serverPingsProvider(), &LatencyTableHolder::changed, this, &DashboardModel::changed);
    mainView.sortedServersProvider().read();
}

VpnState DashboardModel::state() const
{
    // A missing tunnel reads as a default VpnState, so the getters need no check of their own.
    return m_tunnel ? m_tunnel->state() : VpnState();
}

QString DashboardModel::title() const
{
    return statusBarView(state()).title;
}

QString DashboardModel::subtitle() const
{
    return statusBarView(state()).subtitle;
}

DashboardModel::Button DashboardModel::button() const
{
    switch (statusBarView(state()).button) {
    case StatusBarView::Button::Connect:
        return ConnectButton;
    case StatusBarView::Button::Disconnect:
        return DisconnectButton;
    case StatusBarView::Button::None:
        break;
    }
    return NoButton;
}

QString DashboardModel::buttonText() const
{
    switch (button()) {
    case ConnectButton:
        return l10n().text("dashboard_connect");
    case DisconnectButton:
        return l10n().text("dashboard_disconnect");
    case NoButton:
        break;
    }
    return {};
}

bool DashboardModel::circleTakesTaps() const
{
    // The qualifier is needed: inside the class the plain name finds this method, which takes no
    // argument, and hides the free function.
    return talvik::circleTakesTaps(status());
}

std::optional<Server> DashboardModel::firstSortedServer() const
{
    return m_mainView.sortedServersProvider().firstLatest();
}

std::optional<Server> DashboardModel::cardServer() const
{
    const VpnState current = state();
    // The server in the state wins even if another one heads the sorted list; the result is empty
    // only when the list gives none either.
    return current.server() ? current.server() : firstSortedServer();
}

DashboardModel::Card DashboardModel::card() const
{
    if (state().region())
        return RegionCard;
    return cardServer() ? ServerCard : NoCard;
}

QString DashboardModel::cardTitle() const
{
    const VpnState current = state();
    // The region is checked first, as in card(), so the title belongs to the kind of card reported
    // there.
    if (current.region())
        return regionCardTitle(*current.region(), current.currentNodeName());
    const std::optional<Server> server = cardServer();
    return server ? server->name() + QStringLiteral(", ") + server->city() : QString();
}

QString DashboardModel::cardCountryCode() const
{
    const VpnState current = state();
    if (current.region())
        return current.region()->countryCode();
    const std::optional<Server> server = cardServer();
    return server ? server->countryCode() : QString();
}

QString DashboardModel::externalIpText() const
{
    const VpnState current = state();
    // Both conditions must hold: an address present in the state is not shown in any status but
    // Connected.
    if (current.status() != VpnStatus::Connected || current.currentIp().isEmpty())
        return {};
    return l10n().text("dashboard_external_ip").arg(current.currentIp());
}

Server DashboardModel::qualityServer() const
{
    const VpnState current = state();
    if (current.region())
        return serverForRegion(*current.region(), current.currentNodeName());
    // With neither region nor server a default Server is returned, so callers have no empty case
    // to handle.
    return cardServer().value_or(Server());
}

QVariantMap DashboardModel::qualityServerMap() const
{
    return ConnectionQualityModel::serverMap(qualityServer());
}

QVariant DashboardModel::initialLatency() const
{
    const VpnState current = state();
    // A region's latency is looked up by its slug in the region table, not by the id of the server
    // that qualityServer() gives for it.
    const std::optional<int> latency = current.region()
        ? latencyOf(m_mainView.regionPingsProvider().table(), current.region()->slug())
        : latencyOf(m_mainView.serverPingsProvider().table(), qualityServer().id());
    return latency ? QVariant(*latency) : QVariant();
}

QString DashboardModel::downloaded() const
{
    return fmtBytes(state().bytesIn());
}

QString DashboardModel::uploaded() const
{
    return fmtBytes(state().bytesOut());
}

QString DashboardModel::versionText() const
{
    return l10n().text("dashboard_version").arg(m_mainView.appVersion());
}

void DashboardModel::pressButton()
{
    if (!m_tunnel)
        return;
    // One copy of the state decides both the action and the target. The button is worked out anew
    // from it, so a press acts on the state at that moment rather than on what was last drawn.
    const VpnState current = state();
    switch (statusBarView(current).button) {
    case StatusBarView::Button::Disconnect:
        m_tunnel->disconnect();
        return;
    case StatusBarView::Button::Connect: {
        const ConnectTarget target
            = connectTarget(current, m_mainView.regionsProvider().read().latest, firstSortedServer());
        // A region is tried before a server; when the target holds neither, the press does
        // nothing.
        if (target.region)
            m_tunnel->connectRegion(*target.region);
        else if (target.server)
            m_tunnel->connectServer(*target.server);
        return;
    }
    case StatusBarView::Button::None:
        return;
    }
}

void DashboardModel::tapCircle()
{
    if (!m_tunnel)
        return;
    // An empty target means the tap has no effect. Unlike the button, the circle can only connect
    // to a server; it neither picks a region nor disconnects.
    const std::optional<Server> target = circleTapTarget(state(), firstSortedServer());
    if (target)
        m_tunnel->connectServer(*target);
}

} // namespace talvik
