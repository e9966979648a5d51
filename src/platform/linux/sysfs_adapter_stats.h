#pragma once

#include "platform/adapter_stats.h"
#include "platform/linux/counter_file.h"

#include <QString>

#include <optional>

namespace talvik {

// The tunnel adapter's byte counters from the kernel, read from
// <root>/Talvik0/statistics/{rx_bytes,tx_bytes}; readable without privileges.
//
// The two files stay open between reads and are read again from offset 0,
// where sysfs regenerates an attribute's text. The adapter can go away and
// come back (reconnect, fail-over, another adapter taking the name). The
// kernel fails reads of a removed device's attributes (ENODEV, even once a
// device of the same name exists again); a path that names another file than
// the open one (a renamed adapter, a replaced plain file under a test root)
// shows only in a stat of the path, one cheap call per counter. Either way
// both files are closed and opened again, at most once per read.
class SysfsAdapterStats final : public AdapterStats {
public:
    explicit SysfsAdapterStats(QString root = QStringLiteral("/sys/class/net"));

    QCoro::Task<AdapterTraffic> read() override;

private:
    struct Counters {
        explicit Counters(const QString &dir);
        CounterFile received;
        CounterFile sent;
    };

    // Both counters of the open files, or nothing: a half-read pair would
    // give a wrong rate.
    std::optional<AdapterTraffic> readOpen() const;

    QString m_dir;
    std::optional<Counters> m_counters;
};

} // namespace talvik
