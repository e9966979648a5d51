#pragma once

#include "routing.h"

namespace talvik::helper {

// The kernel's routing through an rtnetlink socket of the helper's own, so
// that no program is run for it. Every change is acknowledged by the kernel
// and its error read back; a batch goes out in one write.
class NetlinkRouting final : public RoutingControl {
public:
    QList<PolicyRule> rules(bool v6) override;
    QList<KernelRoute> kernelRoutes(bool v6) override;
    QStringList apply(const QList<NetChange> &changes) override;
};

} // namespace talvik::helper
