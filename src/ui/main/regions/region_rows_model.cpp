/*
 * Presents the regions panel's rows to QML as a flat list model and words their texts. setRows
 * takes a newly built list and turns its difference from the stored one into single removals,
 * moves, inserts and updates, so views can keep the rows that stay. data then answers each role
 * from the stored row, passing the text roles through the subtitle, latency and accessible-name
 * helpers. These look up their strings when called, so the rows themselves hold no translated
 * text.
 */
#include "ui/main/regions/region_rows_model.h"

#include "l10n/l10n.h"

#include <QSet>

namespace talvik {

// The first matching case wins. Pinned is tested before availability, so that row tells of the
// connection even when its region is unavailable. For other rows, unavailable beats the cities,
// and the node texts are used only when there are no cities; with one node or none, the
// automatic-server text takes the place of a count.
QString regionRowSubtitle(const RegionRow &row)
{
    const Region &region = row.region;
    if (row.kind == RegionRow::Kind::Pinned) {
        if (row.connecting)
            return l10n().text("regions_row_connecting");
        if (!region.cities().isEmpty())
            return l10n().text("regions_row_connected_in").arg(region.cities());
        return l10n().text("regions_row_connected");
    }
    if (!region.isAvailable())
        return l10n().text("regions_row_unavailable");
    if (!region.cities().isEmpty())
        return region.cities();
    if (region.nodesTotal() < 2)
        return l10n().text("regions_row_auto_server");
    return l10n().mainRegionNodesOnline(region.nodesOnline(), region.nodesTotal());
}

QString regionRowLatencyText(const RegionRow &row)
{
    // An unavailable region shows no figure even when a latency is known for it.
    if (!row.latency || !row.region.isAvailable())
        return {};
    return l10n().text("regions_latency_ms").arg(*row.latency);
}

QString fastestRowDetail(const RegionRow &row)
{
    const Region &region = row.region;
    // With one node or none the name stands alone; from two on, the number of nodes online is
    // added, not the total.
    if (region.nodesTotal() > 1)
        return region.displayName() + QStringLiteral(" · ") + l10n().mainServerCount(region.nodesOnline());
    return region.displayName();
}

namespace {

// The latency in words for a screen reader: what the row's figure and bars
// show, or that there is none yet.
QString latencyInWords(const RegionRow &row)
{
    if (!row.latency)
        return l10n().text("regions_latency_not_measured");
    return l10n().text("regions_latency_ms").arg(*row.latency);
}

// A row's name for a screen reader. A region row is named by its region and
// latency (its subtitle goes to the description); an unavailable region says
// so instead of a latency, as the row shows no latency.
QString accessibleName(const RegionRow &row)
{
    switch (row.kind) {
    case RegionRow::Kind::Fastest:
        return QStringList {l10n().text("regions_fastest_title"), fastestRowDetail(row), latencyInWords(row)}.join(
            QStringLiteral(", "));
    case RegionRow::Kind::Pinned:
    case RegionRow::Kind::Region: {
        const QString state = row.region.isAvailable() ? latencyInWords(row) : regionRowSubtitle(row);
        return row.region.displayName() + QStringLiteral(", ") + state;
    }
    case RegionRow::Kind::ShowAll:
        return l10n().text("regions_show_all").arg(row.count);
    case RegionRow::Kind::Empty:
        break;
    }
    return {};
}

} // namespace

int RegionRowsModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RegionRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const RegionRow &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return int(row.kind);
    case RegionRole:
        return QVariant::fromValue(row.region);
    case SlugRole:
        return row.region.slug();
    case DisplayNameRole:
        return row.region.displayName();
    case CountryCodeRole:
        return row.region.countryCode();
    case AvailableRole:
        return row.region.isAvailable();
    case FavouriteRole:
        return row.region.isFavourite();
    case LatencyRole:
        // An unmeasured latency becomes an invalid QVariant, which QML sees as undefined, so it
        // stays distinct from 0 ms.
        return row.latency ? QVariant(*row.latency) : QVariant();
    case LatencyTextRole:
        return row.kind == RegionRow::Kind::Fastest
                   ? (row.latency ? l10n().text("regions_latency_ms").arg(*row.latency) : QString())
                   : regionRowLatencyText(row);
    case SubtitleRole:
        return row.kind == RegionRow::Kind::Fastest ? fastestRowDetail(row) : regionRowSubtitle(row);
    case CurrentRole:
        return row.current;
    case PinnedRole:
        return row.kind == RegionRow::Kind::Pinned;
    case ConnectingRole:
        return row.connecting;
    case CountRole:
        return row.count;
    case AccessibleNameRole:
        return accessibleName(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> RegionRowsModel::roleNames() const
{
    return {{KindRole, "kind"},
            {RegionRole, "region"},
            {SlugRole, "slug"},
            {DisplayNameRole, "displayName"},
            {CountryCodeRole, "countryCode"},
            {AvailableRole, "available"},
            {FavouriteRole, "favourite"},
            {LatencyRole, "latency"},
            {LatencyTextRole, "latencyText"},
            {SubtitleRole, "subtitle"},
            {CurrentRole, "current"},
            {PinnedRole, "pinned"},
            {ConnectingRole, "connecting"},
            {CountRole, "count"},
            {AccessibleNameRole, "accessibleName"}};
}

void RegionRowsModel::setRows(const QList<RegionRow> &rows)
{
    // Rows are matched by key, so keys must be unique within a list; with two equal ones, a
    // surplus row could outlive the removal pass. For example, with A, B, C stored and C, A, D
    // wanted, B is removed, C moves from 1 to 0, A is then at 1 and stays, and D is inserted at 2.
    QSet<QString> wanted;
    for (const RegionRow &row : rows)
        wanted.insert(row.key());

    // Rows that no longer exist go first, from the end so indexes stay valid.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (wanted.contains(m_rows.at(i).key()))
            continue;
        // Views rely on the begin and end calls enclosing the change to m_rows, with indexes that
        // fit the list as it is at that moment.
        beginRemoveRows(QModelIndex(), int(i), int(i));
        m_rows.removeAt(i);
        endRemoveRows();
    }

    // Then each wanted row is brought to its place: kept, moved up from
    // further down, or inserted; a kept or moved row whose content changed
    // is redrawn.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const RegionRow &target = rows.at(i);
        const QString key = target.key();
        qsizetype found = -1;
        // Rows before i are already in place, so the search starts at i and can't find a row above
        // it.
        for (qsizetype j = i; j < m_rows.size(); ++j) {
            if (m_rows.at(j).key() == key) {
                found = j;
                break;
            }
        }
        if (found < 0) {
            beginInsertRows(QModelIndex(), int(i), int(i));
            m_rows.insert(i, target);
            endInsertRows();
            continue;
        }
        if (found != i) {
            // found is greater than i here, so the move is upward and i serves both as the
            // destination for beginMoveRows and as the target of QList::move; for a downward move
            // the two would differ by one.
            beginMoveRows(QModelIndex(), int(found), int(found), QModelIndex(), int(i));
            m_rows.move(found, i);
            endMoveRows();
        }
        // The signal names no roles, so views take all of the row's roles as changed.
        if (!(m_rows.at(i) == target)) {
            m_rows[i] = target;
            emit dataChanged(index(int(i)), index(int(i)));
        }
    }
}

} // namespace talvik
