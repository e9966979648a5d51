/*
 * Turns the shared region list, the latency table and the tunnel's state into the rows and phase
 * that one panel shows. Changed shared values and changed filters alike lead to rebuild(), which
 * reads everything afresh. Actions do not touch the rows themselves: probe results go into the
 * shared latency table, a changed favourite makes the region list invalid, and the change signals
 * bring the outcome back through rebuild().
 */
#include "ui/main/regions/regions_panel_model.h"

#include "api/api_client.h"
#include "app/main_view/main_view_state.h"
#include "l10n/l10n.h"
#include "services/tcp_ping.h"
#include "ui/state/qml_services.h"
#include "ui/state/tunnel_view.h"

#include <QPointer>

namespace talvik {

RegionsPanelModel::Dependencies RegionsPanelModel::applicationDependencies()
{
    const QmlServices &services = qmlServices();
    if (!services.mainView || !services.tunnel || !services.api || !services.clock)
        qFatal("The regions panel needs the main window's values, the tunnel, the backend and the clock");
    ApiClient *api = services.api;
    Clock *clock = services.clock;
    auto probe = services.latencyProbe;
    if (!probe)
        probe = [clock](QString pingHost) { return tcpPing(pingHost, *clock); };
    return Dependencies {
        .view = *services.mainView,
        .tunnel = *services.tunnel,
        .clock = *clock,
        .setFavourite = [api](QString slug, bool favourite) {
            return favourite ? api->addRegionFavourite(slug) : api->removeRegionFavourite(slug);
        },
        .probe = probe,
    };
}

RegionsPanelModel::RegionsPanelModel(QObject *parent)
    : RegionsPanelModel(applicationDependencies(), parent)
{
}

RegionsPanelModel::RegionsPanelModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
    // Connected before read(), so a change it sets off is not missed; the rebuild() below covers a
    // list that is already there and signals nothing.
    connect(&m_deps.view.regionsProvider(), &ListHolderSignals::changed, this, &RegionsPanelModel::rebuild);
    connect(&m_deps.view.regionPingsProvider(), &LatencyTableHolder::changed, this, &RegionsPanelModel::rebuild);
    connect(&m_deps.tunnel, &TunnelView::stateChanged, this, &RegionsPanelModel::rebuild);
    m_deps.view.regionsProvider().read();
    rebuild();
}

RegionsPanelModel::~RegionsPanelModel() = default;

void RegionsPanelModel::setTab(int tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    emit tabChanged();
    rebuild();
}

QString RegionsPanelModel::sortLabel() const
{
    switch (m_sort) {
    case RegionSort::ByLatency:
        return l10n().text("regions_sort_by_ping");
    case RegionSort::ByNameAscending:
        return l10n().text("regions_sort_name_ascending");
    case RegionSort::ByNameDescending:
        break;
    }
    return l10n().text("regions_sort_name_descending");
}

void RegionsPanelModel::setSearchText(const QString &text)
{
    if (text != m_searchText) {
        m_searchText = text;
        emit searchTextChanged();
    }
    // Also done for an unchanged text: the list collapses again after showAll().
    m_query = text.toLower();
    m_showAll = false;
    rebuild();
}

void RegionsPanelModel::cycleSort()
{
    // Relies on three modes numbered from 0: after 2, (2 + 1) % 3 gives 0 again.
    m_sort = RegionSort((int(m_sort) + 1) % 3);
    emit sortChanged();
    rebuild();
}

void RegionsPanelModel::toggleFastOnly()
{
    m_fastOnly = !m_fastOnly;
    emit fastOnlyChanged();
    rebuild();
}

void RegionsPanelModel::resetFilters()
{
    if (m_fastOnly) {
        m_fastOnly = false;
        emit fastOnlyChanged();
    }
    if (m_sort != RegionSort::ByLatency) {
        m_sort = RegionSort::ByLatency;
        emit sortChanged();
    }
    rebuild();
}

void RegionsPanelModel::showAll()
{
    m_showAll = true;
    rebuild();
}

void RegionsPanelModel::refresh()
{
    // Lets the next rebuild() that finds a loaded list start a new pass of probes; retry() leaves
    // both this and the latencies alone.
    m_pingingStarted = false;
    m_deps.view.regionPingsProvider().clear();
    m_deps.view.regionsProvider().invalidate();
}

void RegionsPanelModel::retry()
{
    m_deps.view.regionsProvider().invalidate();
}

void RegionsPanelModel::tapRegion(const Region &region)
{
    if (region.isAvailable())
        m_deps.tunnel.connectRegion(region);
    else
        emit message(l10n().text("regions_no_servers"));
}

void RegionsPanelModel::toggleFavourite(const Region &region)
{
    QCoro::connect(changeFavourite(region), this, [] {});
}

// The region is a copy because the coroutine outlives the call, and with it the caller's
// reference.
QCoro::Task<> RegionsPanelModel::changeFavourite(Region region)
{
    // The panel may be destroyed during the wait, so members are reached only after the check of
    // self, and the function is copied into the coroutine to outlive m_deps.
    QPointer<RegionsPanelModel> self(this);
    auto setFavourite = m_deps.setFavourite;
    bool failed = false;
    try {
        co_await setFavourite(region.slug(), !region.isFavourite());
    } catch (const std::exception &) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed)
        emit message(l10n().text("regions_favourites_failed"));
    else
        m_deps.view.regionsProvider().invalidate();
}

void RegionsPanelModel::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

void RegionsPanelModel::rebuild()
{
    // While loading or after an error the old rows stay in the model; only the phase changes.
    const ListResult<Region> &regions = m_deps.view.regionsProvider().peek();
    if (regions.isLoading()) {
        setPhase(Phase::Loading);
        return;
    }
    if (regions.isError()) {
        setPhase(Phase::Error);
        return;
    }
    startPinging(regions.items);
    const VpnState state = m_deps.tunnel.state();
    RegionRowsInput input;
    input.regions = regions.items;
    input.latencies = m_deps.view.regionPingsProvider().table();
    input.tab = m_tab;
    input.query = m_query;
    input.sort = m_sort;
    input.fastOnly = m_fastOnly;
    input.showAll = m_showAll;
    input.status = state.status();
    if (state.hasRegion())
        input.tunnelRegionSlug = state.region()->slug();
    // Rows go in before the phase, so whoever hears phaseChanged for Data finds them in place.
    m_rows.setRows(buildRegionRows(input));
    setPhase(Phase::Data);
}

void RegionsPanelModel::startPinging(const QList<Region> &regions)
{
    if (m_pingingStarted)
        return;
    // Raised before the loop: a probe that finishes at once changes the table, which leads back
    // here through rebuild(), and must not start a second pass.
    m_pingingStarted = true;
    for (const Region &region : regions)
        if (!region.pingHost().isEmpty())
            QCoro::connect(pingRegion(region.slug(), region.pingHost()), this, [] {});
}

QCoro::Task<> RegionsPanelModel::pingRegion(QString slug, QString pingHost)
{
    QPointer<RegionsPanelModel> self(this);
    auto probe = m_deps.probe;
    const std::optional<int> latency = co_await probe(pingHost);
    // A missing answer is stored too, as an empty latency; with the panel gone the result is
    // dropped.
    if (self)
        m_deps.view.regionPingsProvider().set(slug, latency);
}

} // namespace talvik
