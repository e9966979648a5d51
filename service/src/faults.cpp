/*
 * Decides which requests get an artificial delay, a dropped connection or a substitute answer.
 * Rules are parsed from JSON and kept in order in a table, where the first match wins and uses up
 * one of its remaining hits. The table's methods hold one mutex while they touch the list, and a
 * match is handed out as a copy that stays usable after the lock is released.
 */
#include "faults.h"

#include "json_fields.h"

namespace talvik::service {

bool FaultRule::matches(const QString &requestMethod, const QString &requestPath) const
{
    if (!method.isEmpty() && method != requestMethod)
        return false;
    if (path.endsWith(QLatin1Char('*')))
        return requestPath.startsWith(QStringView(path).chopped(1));
    return requestPath == path;
}

std::optional<FaultRule> parseFaultRule(const QJsonObject &json, QString *error)
{
    JsonFields f(json, QStringLiteral("fault"));
    FaultRule rule;
    rule.method = f.string("method", QString()).toUpper();
    if (rule.method == QLatin1String("*"))
        rule.method.clear();
    rule.path = f.optionalString("path", true).value_or(QString());
    rule.status = f.optionalInteger("status", 100, 599);
    if (auto body = f.object("body"))
        rule.body = *body;
    rule.delay = std::chrono::milliseconds(f.integer("delay_ms", 0, 600'000, 0));
    rule.drop = f.boolean("drop", false);
    // Without 'times' the count is -1, which take() does not count down, so the rule stays until
    // the table is cleared or replaced.
    rule.remaining = static_cast<int>(f.integer("times", 1, 1'000'000, -1));
    if (f.ok() && !rule.path.startsWith(QLatin1Char('/')))
        f.fail(QStringLiteral("'fault.path' must begin with '/'"));
    // A rule with nothing but a body is refused too, since none of the three effects is set.
    if (f.ok() && !rule.status && !rule.drop && rule.delay.count() == 0)
        f.fail(QStringLiteral("a fault needs 'status', 'delay_ms' or 'drop'"));
    if (!f.ok()) {
        if (error)
            *error = f.error();
        return std::nullopt;
    }
    return rule;
}

QJsonObject faultRuleToJson(const FaultRule &rule)
{
    QJsonObject o {{QStringLiteral("method"), rule.method.isEmpty() ? QStringLiteral("*") : rule.method},
                   {QStringLiteral("path"), rule.path},
                   {QStringLiteral("delay_ms"), static_cast<qint64>(rule.delay.count())},
                   {QStringLiteral("drop"), rule.drop}};
    if (rule.status)
        o.insert(QStringLiteral("status"), *rule.status);
    if (!rule.body.isEmpty())
        o.insert(QStringLiteral("body"), rule.body);
    // A negative count is left out, so parsing the output gives an unlimited rule again.
    if (rule.remaining >= 0)
        o.insert(QStringLiteral("times"), rule.remaining);
    return o;
}

void FaultTable::replaceAll(std::vector<FaultRule> rules)
{
    std::lock_guard lock(m_mutex);
    m_rules = std::move(rules);
}

void FaultTable::add(FaultRule rule)
{
    std::lock_guard lock(m_mutex);
    m_rules.push_back(std::move(rule));
}

void FaultTable::clear()
{
    std::lock_guard lock(m_mutex);
    m_rules.clear();
}

QJsonArray FaultTable::toJson() const
{
    std::lock_guard lock(m_mutex);
    QJsonArray out;
    for (const FaultRule &rule : m_rules)
        out.append(faultRuleToJson(rule));
    return out;
}

std::optional<FaultDecision> FaultTable::take(const QString &method, const QString &path)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        if (!it->matches(method, path))
            continue;
        // Copied first, because the erase below destroys the rule.
        FaultDecision decision {it->delay, it->drop, it->status, it->body};
        // With a count of 2, the first match leaves 1 and the second removes the rule; the next
        // request can then reach a later rule. An unlimited rule keeps hiding later ones for the
        // requests it matches.
        if (it->remaining > 0 && --it->remaining == 0)
            m_rules.erase(it);
        return decision;
    }
    return std::nullopt;
}

} // namespace talvik::service
