#pragma once

#include "platform/clock.h"
#include "ui/main/regions/region_rows.h"
#include "ui/main/regions/region_rows_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace talvik {

class MainViewState;
class TunnelView;

// The regions panel's state and rules: the region list with its loading and
// error views, the search, sort and fast-only filter, the latency probes (one
// pass per panel life unless refreshed), favourites and the tap on a region.
// Lives as long as one panel: switching between the regions and favourites
// tabs keeps it, leaving for the settings discards it.
class RegionsPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // 0: all regions, 1: favourites.
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(int sortMode READ sortMode NOTIFY sortChanged)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY sortChanged)
    Q_PROPERTY(bool fastOnly READ fastOnly NOTIFY fastOnlyChanged)
    Q_PROPERTY(talvik::RegionRowsModel *rows READ rows CONSTANT)

public:
    enum class Phase { Loading, Error, Data };
    Q_ENUM(Phase)

    struct Dependencies {
        MainViewState &view;
        TunnelView &tunnel;
        Clock &clock;
        // Adds (true) or removes (false) a region from the favourites on
        // the backend; throws on failure.
        std::function<QCoro::Task<>(QString slug, bool favourite)> setFavourite;
        // The latency probe of a ping host.
        std::function<QCoro::Task<std::optional<int>>(QString pingHost)> probe;
    };

    // Over the application's holders (the QML singletons).
    explicit RegionsPanelModel(QObject *parent = nullptr);
    RegionsPanelModel(Dependencies dependencies, QObject *parent = nullptr);
    ~RegionsPanelModel() override;

    int tab() const { return m_tab; }
    void setTab(int tab);
    Phase phase() const { return m_phase; }
    QString searchText() const { return m_searchText; }
    int sortMode() const { return int(m_sort); }
    QString sortLabel() const;
    bool fastOnly() const { return m_fastOnly; }
    RegionRowsModel *rows() { return &m_rows; }

    // The search box changed: filters by the lower-cased text and collapses
    // the list to its first rows.
    Q_INVOKABLE void setSearchText(const QString &text);
    // Sort button: by latency → by name A to Z → Z to A → by latency.
    Q_INVOKABLE void cycleSort();
    Q_INVOKABLE void toggleFastOnly();
    // Fast-only off and sorting by latency; the search stays.
    Q_INVOKABLE void resetFilters();
    Q_INVOKABLE void showAll();
    // Refresh button: fetch the list again, forget the latencies, ping again.
    Q_INVOKABLE void refresh();
    // Retry button of the error view.
    Q_INVOKABLE void retry();
    // A tap on a region row (pinned and fastest rows included).
    Q_INVOKABLE void tapRegion(const talvik::Region &region);
    Q_INVOKABLE void toggleFavourite(const talvik::Region &region);

signals:
    void tabChanged();
    void phaseChanged();
    void searchTextChanged();
    void sortChanged();
    void fastOnlyChanged();
    // A floating message for the user.
    void message(const QString &text);

private:
    static Dependencies applicationDependencies();
    void rebuild();
    void startPinging(const QList<Region> &regions);
    QCoro::Task<> pingRegion(QString slug, QString pingHost);
    QCoro::Task<> changeFavourite(Region region);
    void setPhase(Phase phase);

    Dependencies m_deps;
    RegionRowsModel m_rows;
    int m_tab = 0;
    Phase m_phase = Phase::Loading;
    QString m_searchText;
    QString m_query;
    RegionSort m_sort = RegionSort::ByLatency;
    bool m_fastOnly = false;
    bool m_showAll = false;
    bool m_pingingStarted = false;
};

} // namespace talvik
