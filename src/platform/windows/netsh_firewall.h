#pragma once

#include "platform/firewall.h"

namespace talvik {

class ProcessRunner;

// The rules as Windows Firewall rules: each operation is one `netsh
// advfirewall` command line run through `cmd /c` without a window. The exit
// code and output are not looked at.
class NetshFirewall final : public Firewall {
public:
    explicit NetshFirewall(ProcessRunner &runner) : m_runner(runner) {}

    QCoro::Task<> addRule(FirewallRule rule) override;
    QCoro::Task<> deleteRule(FirewallRule rule) override;

    // The exact command lines.
    static QString addCommand(FirewallRule rule);
    static QString deleteCommand(FirewallRule rule);

private:
    QCoro::Task<> runHidden(QString command);

    ProcessRunner &m_runner;
};

} // namespace talvik
