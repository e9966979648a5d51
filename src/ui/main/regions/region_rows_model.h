#pragma once

#include "ui/main/regions/region_rows.h"

#include <QAbstractListModel>

namespace talvik {

// The regions panel's rows as a list model. A new set of rows is applied as
// removals, moves, insertions and changes of single rows, never as a reset,
// so a latency arriving redraws the rows it touches and the list keeps its
// scroll position and focus.
class RegionRowsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        RegionRole,
        SlugRole,
        DisplayNameRole,
        CountryCodeRole,
        AvailableRole,
        FavouriteRole,
        // Milliseconds, or undefined.
        LatencyRole,
        // "42 ms"; empty without a latency or for an unavailable region.
        LatencyTextRole,
        SubtitleRole,
        CurrentRole,
        PinnedRole,
        ConnectingRole,
        CountRole,
        // What a screen reader says for the row.
        AccessibleNameRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<RegionRow> &rows() const { return m_rows; }
    void setRows(const QList<RegionRow> &rows);

private:
    QList<RegionRow> m_rows;
};

// The row's subtitle, latency text and the fastest row's detail line in the
// current language.
QString regionRowSubtitle(const RegionRow &row);
QString regionRowLatencyText(const RegionRow &row);
QString fastestRowDetail(const RegionRow &row);

} // namespace talvik
