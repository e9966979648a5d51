#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace talvik {

// The first record whose field (read by `key`, e.g. &Region::slug) equals
// `wanted`, or nothing.
template<class Record, class Key>
std::optional<Record> findRecord(const QList<Record> &records, Key key, const QString &wanted)
{
    for (const Record &record : records) {
        if ((record.*key)() == wanted)
            return record;
    }
    return std::nullopt;
}

} // namespace talvik
