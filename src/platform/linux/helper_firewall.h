#pragma once

#include "platform/firewall.h"

namespace talvik {

class HelperTunnelPlugin;

// The firewall rules on Linux, kept by the tunnel helper as nftables rules
// named like the rules themselves. As the interface asks, failures (helper
// not running, rule absent) are swallowed. They are logged, a helper that is
// not running once with how to start it, not once per rule.
class HelperFirewall final : public Firewall {
public:
    explicit HelperFirewall(HelperTunnelPlugin &helper) : m_helper(helper) {}

    QCoro::Task<> addRule(FirewallRule rule) override;
    QCoro::Task<> deleteRule(FirewallRule rule) override;

private:
    // Logs that the helper is not running, once until a request succeeds.
    void reportUnavailable();

    HelperTunnelPlugin &m_helper;
    // The helper's absence has been logged and nothing has succeeded since.
    bool m_unavailableLogged = false;
};

} // namespace talvik
