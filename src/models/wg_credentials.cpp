/*
 * Turns the credentials record into a checked object and back. fromJson starts from a default
 * object and passes each text and number through small helpers that check presence, type and
 * range, so a bad value throws before any object is returned. The numeric helpers share one range
 * check and differ in their limits. toJson writes every field, defaults included, and copyWith
 * overlays the fields set in a patch.
 */
#include "models/wg_credentials.h"

#include "models/model_error.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace talvik {

namespace {

// Given to every ModelError thrown here, next to the key, so the error tells which record was
// being read.
const QString kRecord = QStringLiteral("credentials");

// The text under the key, or nothing when the key is missing or null.
std::optional<QString> optionalText(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    // A missing key reads as undefined, which is distinct from an explicit null; both count as
    // absent.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw ModelError(kRecord, key, QStringLiteral("has the wrong type"));
    return value.toString();
}

// Builds on optionalText, so a missing key and a null give the same error, while a wrong type is
// reported as such. An empty text counts as present and is accepted.
QString requiredText(const QJsonObject &json, const QString &key)
{
    std::optional<QString> text = optionalText(json, key);
    if (!text)
        throw ModelError(kRecord, key, QStringLiteral("is missing"));
    return *text;
}

// The number under the key truncated toward zero, or the fallback when the key
// is missing or null. Integers and reals are both JSON numbers; every value of
// the ranges used here is exact as a double.
qint64 number(const QJsonObject &json, const QString &key, qint64 min, qint64 max, qint64 fallback)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isDouble())
        throw ModelError(kRecord, key, QStringLiteral("has the wrong type"));
    // Truncation comes before the range check, so a fraction just outside a limit still passes:
    // with a minimum of 0, -0.5 becomes 0, while -1.5 becomes -1 and is refused.
    const double truncated = std::trunc(value.toDouble());
    // The check must precede the cast, since converting a double that does not fit the integer
    // type is undefined behaviour. Written as a negated "inside the range", it would also refuse a
    // NaN, for which both comparisons are false.
    if (!(truncated >= static_cast<double>(min) && truncated <= static_cast<double>(max)))
        throw ModelError(kRecord, key, QStringLiteral("is out of range"));
    return static_cast<qint64>(truncated);
}

int intNumber(const QJsonObject &json, const QString &key, int fallback)
{
    // The limits passed in are those of int, so narrowing the result loses nothing.
    return static_cast<int>(
        number(json, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), fallback));
}

quint32 headerNumber(const QJsonObject &json, const QString &key, quint32 fallback)
{
    // Goes through the 64-bit helper because 4294967295 is a valid header value but does not fit
    // an int.
    return static_cast<quint32>(number(json, key, 0, std::numeric_limits<quint32>::max(), fallback));
}

} // namespace

WgCredentials WgCredentials::fromJson(const QJsonObject &json)
{
    // Each optional read below passes the field's own current value as the fallback, so the
    // defaults are declared once, in the class. The keys are read in this order, and the first
    // faulty one is the one reported.
    WgCredentials c;
    c.m_protocol = optionalText(json, QStringLiteral("protocol")).value_or(c.m_protocol);
    c.m_serverPubkey = requiredText(json, QStringLiteral("server_pubkey"));
    c.m_endpoint = requiredText(json, QStringLiteral("endpoint"));
    c.m_clientIp = requiredText(json, QStringLiteral("client_ip"));
    c.m_dns = optionalText(json, QStringLiteral("dns")).value_or(c.m_dns);
    c.m_jc = intNumber(json, QStringLiteral("jc"), c.m_jc);
    c.m_jmin = intNumber(json, QStringLiteral("jmin"), c.m_jmin);
    c.m_jmax = intNumber(json, QStringLiteral("jmax"), c.m_jmax);
    c.m_s1 = intNumber(json, QStringLiteral("s1"), c.m_s1);
    c.m_s2 = intNumber(json, QStringLiteral("s2"), c.m_s2);
    c.m_h1 = headerNumber(json, QStringLiteral("h1"), c.m_h1);
    c.m_h2 = headerNumber(json, QStringLiteral("h2"), c.m_h2);
    c.m_h3 = headerNumber(json, QStringLiteral("h3"), c.m_h3);
    c.m_h4 = headerNumber(json, QStringLiteral("h4"), c.m_h4);
    // These three default to an empty text, so after reading, a missing key can't be told from an
    // empty one.
    c.m_nodeId = optionalText(json, QStringLiteral("node_id")).value_or(c.m_nodeId);
    c.m_nodeName = optionalText(json, QStringLiteral("node_name")).value_or(c.m_nodeName);
    c.m_regionSlug = optionalText(json, QStringLiteral("region_slug")).value_or(c.m_regionSlug);
    return c;
}

QJsonObject WgCredentials::toJson() const
{
    // Numbers go in as qint64 so that they are written as JSON integers, the
    // header values above 2^31 - 1 included.
    return QJsonObject {
        {QStringLiteral("protocol"), m_protocol},
        {QStringLiteral("server_pubkey"), m_serverPubkey},
        {QStringLiteral("endpoint"), m_endpoint},
        {QStringLiteral("client_ip"), m_clientIp},
        {QStringLiteral("dns"), m_dns},
        {QStringLiteral("jc"), qint64(m_jc)},
        {QStringLiteral("jmin"), qint64(m_jmin)},
        {QStringLiteral("jmax"), qint64(m_jmax)},
        {QStringLiteral("s1"), qint64(m_s1)},
        {QStringLiteral("s2"), qint64(m_s2)},
        {QStringLiteral("h1"), qint64(m_h1)},
        {QStringLiteral("h2"), qint64(m_h2)},
        {QStringLiteral("h3"), qint64(m_h3)},
        {QStringLiteral("h4"), qint64(m_h4)},
        {QStringLiteral("node_id"), m_nodeId},
        {QStringLiteral("node_name"), m_nodeName},
        {QStringLiteral("region_slug"), m_regionSlug},
    };
}

WgCredentials WgCredentials::copyWith(const Patch &patch) const
{
    WgCredentials copy = *this;
    // Generic because the fields are texts, ints and unsigned numbers. It tests whether a value is
    // set, not what it is: a patch with jc set to 0 turns a jc of 5 into 0, and an empty text
    // replaces a filled one.
    auto apply = [](auto &field, const auto &value) {
        if (value)
            field = *value;
    };
    apply(copy.m_protocol, patch.protocol);
    apply(copy.m_serverPubkey, patch.serverPubkey);
    apply(copy.m_endpoint, patch.endpoint);
    apply(copy.m_clientIp, patch.clientIp);
    apply(copy.m_dns, patch.dns);
    apply(copy.m_jc, patch.jc);
    apply(copy.m_jmin, patch.jmin);
    apply(copy.m_jmax, patch.jmax);
    apply(copy.m_s1, patch.s1);
    apply(copy.m_s2, patch.s2);
    apply(copy.m_h1, patch.h1);
    apply(copy.m_h2, patch.h2);
    apply(copy.m_h3, patch.h3);
    apply(copy.m_h4, patch.h4);
    apply(copy.m_nodeId, patch.nodeId);
    apply(copy.m_nodeName, patch.nodeName);
    apply(copy.m_regionSlug, patch.regionSlug);
    return copy;
}

} // namespace talvik
