#pragma once

#include "platform/adapter_stats.h"

#include <QString>

namespace talvik {

// The tunnel adapter's byte counters from the kernel, read from
// <root>/Talvik0/statistics/{rx_bytes,tx_bytes}; readable without privileges.
class SysfsAdapterStats final : public AdapterStats {
public:
    explicit SysfsAdapterStats(QString root = QStringLiteral("/sys/class/net")) : m_root(std::move(root)) {}

    QCoro::Task<AdapterTraffic> read() override;

private:
    QString m_root;
};

} // namespace talvik
