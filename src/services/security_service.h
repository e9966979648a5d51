#pragma once

#include "platform/firewall.h"

#include <QCoro/QCoroTask>
#include <QLatin1String>
#include <QObject>

namespace talvik {

class SecureStore;

// Secure-store keys of the two protection flags: "1" on, anything else off.
inline constexpr QLatin1String kKillSwitchKey("security_kill_switch");
inline constexpr QLatin1String kLeakProtectionKey("security_leak_protection");

// Keeps the two protection flags and owns the firewall rules that make them:
// the kill switch (rules 1–4) and DNS leak protection (rules 5–7). Nothing
// here reports a failure: firewall results are ignored and unreadable flags
// count as off.
//
// applyOnConnect and removeAll run one after another in the order they were
// asked for, never interleaved: an apply still adding rules when a disconnect
// asks for their removal finishes first, so the removal really is the last
// word.
class SecurityService : public QObject {
    Q_OBJECT

public:
    SecurityService(SecureStore &store, Firewall &firewall, QObject *parent = nullptr);

    QCoro::Task<bool> killSwitchEnabled();
    QCoro::Task<bool> leakProtectionEnabled();
    // Store "1" or "0". They change no rules; the caller then asks the tunnel
    // controller to reapply them. A failing store is swallowed.
    QCoro::Task<> setKillSwitch(bool enabled);
    QCoro::Task<> setLeakProtection(bool enabled);

    // Replaces the rules with the set the flags ask for: deletes all seven,
    // then adds rules 1–4 if the kill switch is on and 5–7 if leak protection
    // is on.
    QCoro::Task<> applyOnConnect();
    // Deletes all seven rules in order.
    QCoro::Task<> removeAll();

signals:
    void turnFinished();

private:
    QCoro::Task<bool> readFlag(QString key);
    QCoro::Task<> writeFlag(QString key, bool enabled);
    QCoro::Task<> deleteAllRules();
    // Waits until every operation asked for earlier has finished.
    QCoro::Task<> waitForTurn(quint64 ticket);
    void finishTurn();

    SecureStore &m_store;
    Firewall &m_firewall;
    quint64 m_nextTicket = 0;
    quint64 m_serving = 0;
};

} // namespace talvik
