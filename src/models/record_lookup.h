#pragma once

#include <QList>
#include <QString>

#include <exception>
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

// The record whose field equals `wanted`, taken from the local copy of the
// list when the copy has it, so that no request is made; otherwise from the
// live list that `live()` gives (asked only then). When the live list cannot
// be had, `live()`'s failure goes to the caller: whether the name exists is
// then unknown, and the cause (no network, backend down) is the answer.
template<class Record, class Key, class Live>
std::optional<Record> findRecordLocalFirst(const std::optional<QList<Record>> &local, Key key,
                                           const QString &wanted, Live live)
{
    if (local) {
        if (std::optional<Record> found = findRecord(*local, key, wanted))
            return found;
    }
    return findRecord(live(), key, wanted);
}

} // namespace talvik
