#pragma once

#include <QCoro/QCoroTask>
#include <QtGlobal>

namespace talvik {

// Bytes received and sent on the tunnel adapter since it came up.
struct AdapterTraffic {
    qint64 received = 0;
    qint64 sent = 0;

    bool operator==(const AdapterTraffic &) const = default;
};

// Reads the traffic counters of the tunnel adapter. Never throws: no adapter,
// or any failure to read, gives (0, 0).
class AdapterStats {
public:
    virtual ~AdapterStats() = default;

    virtual QCoro::Task<AdapterTraffic> read() = 0;
};

} // namespace talvik
