#pragma once

#include "platform/firewall.h"

#include <QCoro/QCoroTask>
#include <QLatin1String>
#include <QObject>

#include <optional>

namespace talvik {

class SecureStore;

// Secure-store keys of the two protection flags: "1" on, anything else off.
inline constexpr QLatin1String kKillSwitchKey("security_kill_switch");
inline constexpr QLatin1String kLeakProtectionKey("security_leak_protection");

// Keeps the two protection flags and owns the firewall rules that make them:
// the kill switch (rules 1–4) and DNS leak protection (rules 5–7).
//
// The protections fail closed. Each flag is kept in memory as last read or
// written (written through), and stands in whenever the store cannot be
// read, so a store that locks later changes nothing; a flag that has never
// been read counts as on wherever it decides about rules. The store is read
// afresh each time, as another front end may have switched a flag.
// The rules are put in force as one set, and a set that cannot be put in
// force is reported to the caller.
//
// applyOnConnect and removeAll run one after another in the order they were
// asked for, never interleaved: an apply still under way when a disconnect
// asks for the removal finishes first, so the removal really is the last
// word.
class SecurityService : public QObject {
    Q_OBJECT

public:
    SecurityService(SecureStore &store, Firewall &firewall, QObject *parent = nullptr);

    // The flags as the settings show them: an unreadable flag shows as off.
    QCoro::Task<bool> killSwitchEnabled();
    QCoro::Task<bool> leakProtectionEnabled();
    // Whether a teardown must keep the rules in force: the kill switch is
    // on, or its flag cannot be read.
    QCoro::Task<bool> killSwitchHolds();
    // Store "1" or "0" and keep the value, also when the store fails (the
    // failure is logged). They change no rules; the caller then asks the
    // tunnel controller to reapply them.
    QCoro::Task<> setKillSwitch(bool enabled);
    QCoro::Task<> setLeakProtection(bool enabled);

    // Puts in force, in one step, the rules the flags ask for (an unreadable
    // flag asks for its rules), with the networks split tunnelling leaves
    // outside the tunnel let through the kill switch. Throws FirewallError
    // when the set cannot be put in force; the set in force before stays.
    QCoro::Task<> applyOnConnect(QStringList excludedNetworks = {});
    // Removes every rule in one step. Throws FirewallError when it cannot.
    QCoro::Task<> removeAll();

signals:
    void turnFinished();

private:
    // The flag's value; none when it has never been known and cannot be read now.
    QCoro::Task<std::optional<bool>> flag(QLatin1String key);
    QCoro::Task<> writeFlag(QLatin1String key, bool enabled);
    std::optional<bool> &cached(QLatin1String key);
    // Puts the set in force and ends the turn, also when it fails.
    QCoro::Task<> setRulesInTurn(FirewallRuleSet set);
    // Waits until every operation asked for earlier has finished.
    QCoro::Task<> waitForTurn(quint64 ticket);
    void finishTurn();

    SecureStore &m_store;
    Firewall &m_firewall;
    std::optional<bool> m_killSwitch;
    std::optional<bool> m_leakProtection;
    // Raised by every write, so a read that overlapped one keeps its value.
    quint64 m_flagWrites = 0;
    quint64 m_nextTicket = 0;
    quint64 m_serving = 0;
};

} // namespace talvik
