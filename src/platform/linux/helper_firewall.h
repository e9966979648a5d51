#pragma once

#include "platform/firewall.h"

namespace talvik {

class HelperTunnelPlugin;

// The firewall rules on Linux, kept by the tunnel helper as nftables rules
// named like the rules themselves. As the interface asks, failures (helper
// not running, rule absent) are swallowed.
class HelperFirewall final : public Firewall {
public:
    explicit HelperFirewall(HelperTunnelPlugin &helper) : m_helper(helper) {}

    QCoro::Task<> addRule(FirewallRule rule) override;
    QCoro::Task<> deleteRule(FirewallRule rule) override;

private:
    HelperTunnelPlugin &m_helper;
};

} // namespace talvik
