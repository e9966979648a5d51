#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace talvik {

// Measured latencies in whole milliseconds by key (a region slug or a server
// id). A key that is absent was never measured; a key with no value failed
// its last measurement; readers treat both alike.
using LatencyTable = QHash<QString, std::optional<int>>;

// The latency of `key`, or nothing when it has none.
std::optional<int> latencyOf(const LatencyTable &table, const QString &key);

// A latency table that is never changed in place: every change publishes a
// new table (QHash shares its data until written, so readers holding the old
// one keep it unchanged). Results that arrive in any order each set their own
// key on the table current at that moment, so none overwrites another.
class LatencyTableHolder : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const LatencyTable &table() const { return m_table; }
    // Sets one key and publishes the copy.
    void set(const QString &key, std::optional<int> latency);
    // Publishes a new empty table.
    void clear();

    // For QML: the latency of `key` in milliseconds, or undefined.
    Q_INVOKABLE QVariant latency(const QString &key) const;

signals:
    void changed();

private:
    LatencyTable m_table;
};

} // namespace talvik
