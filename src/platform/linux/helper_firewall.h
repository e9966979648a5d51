#pragma once

#include "platform/firewall.h"

namespace talvik {

class HelperTunnelPlugin;

// The firewall rules on Linux, kept by the tunnel helper as one nftables
// table whose rules are named like the rules themselves. The helper replaces
// the whole table in one transaction, so a new set never leaves a moment
// without rules.
class HelperFirewall final : public Firewall {
public:
    explicit HelperFirewall(HelperTunnelPlugin &helper) : m_helper(helper) {}

    QCoro::Task<> setRules(FirewallRuleSet set) override;

private:
    HelperTunnelPlugin &m_helper;
};

} // namespace talvik
