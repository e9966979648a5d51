#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

namespace talvik::service {

// One injected fault: requests matching method and path are delayed, answered
// with a forced status, or have their connection dropped without an answer.
// Used by client tests to provoke time-outs, server errors and connection
// failures on purpose.
struct FaultRule {
    QString method; // upper-case; empty matches every method
    QString path; // exact request path, or a prefix when it ends in '*'
    std::optional<int> status;
    QJsonObject body; // answer body for a forced status; a generic error when empty
    std::chrono::milliseconds delay {0};
    bool drop = false;
    int remaining = -1; // how many more requests it applies to; -1 = no limit

    bool matches(const QString &requestMethod, const QString &requestPath) const;
};

// What the front end must do to one request before (or instead of) handling it.
struct FaultDecision {
    std::chrono::milliseconds delay {0};
    bool drop = false;
    std::optional<int> status;
    QJsonObject body;
};

std::optional<FaultRule> parseFaultRule(const QJsonObject &json, QString *error);
QJsonObject faultRuleToJson(const FaultRule &rule);

// The live set of fault rules. Read from the HTTP worker threads and changed
// by the admin endpoint, hence its own lock.
class FaultTable {
public:
    void replaceAll(std::vector<FaultRule> rules);
    void add(FaultRule rule);
    void clear();
    QJsonArray toJson() const;

    // The first rule that matches decides; a rule with a limited count is used
    // up by this call and disappears when its count reaches zero.
    std::optional<FaultDecision> take(const QString &method, const QString &path);

private:
    mutable std::mutex m_mutex;
    std::vector<FaultRule> m_rules;
};

} // namespace talvik::service
