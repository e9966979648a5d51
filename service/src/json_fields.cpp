/*
 * Reads typed values out of a JSON object and turns the first mismatch into an error text that
 * names the member. The typed readers share one pattern: give nothing once an error is set, treat
 * absent and null alike, then check the type. The variants with a fallback wrap the optional ones,
 * so they also return the fallback after an error; only ok() tells the two cases apart. The free
 * function at the end produces the object such a reader can work on.
 */
#include "json_fields.h"

#include <QJsonDocument>

#include <cmath>

namespace talvik::service {

JsonFields::JsonFields(const QJsonObject &object, QString context)
    : m_object(object)
    , m_context(std::move(context))
{
}

// Keeps only the first message. An empty message would leave ok() true, because the error text
// itself is the failure flag.
void JsonFields::fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
}

// Null counts as absent, as it does in the typed readers. This looks at the object alone and still
// answers after an error.
bool JsonFields::has(const char *key) const
{
    const QJsonValue v = value(key);
    return !v.isUndefined() && !v.isNull();
}

// With context "server" and key "port" this gives "server.port"; without a context it is just the
// key. Passing the result as the context of a nested reader keeps error paths complete.
QString JsonFields::path(const char *key) const
{
    return m_context.isEmpty() ? QString::fromLatin1(key) : m_context + QLatin1Char('.') + QLatin1String(key);
}

QJsonValue JsonFields::value(const char *key) const
{
    return m_object.value(QLatin1String(key));
}

std::optional<QString> JsonFields::optionalString(const char *key, bool required)
{
    if (!ok())
        return std::nullopt;
    const QJsonValue v = value(key);
    if (v.isUndefined() || v.isNull()) {
        if (required)
            fail(QStringLiteral("'%1' is required").arg(path(key)));
        return std::nullopt;
    }
    if (!v.isString()) {
        fail(QStringLiteral("'%1' must be a string").arg(path(key)));
        return std::nullopt;
    }
    return v.toString();
}

QString JsonFields::string(const char *key, const QString &fallback)
{
    return optionalString(key, false).value_or(fallback);
}

std::optional<bool> JsonFields::flag(const char *key, bool required)
{
    if (!ok())
        return std::nullopt;
    const QJsonValue v = value(key);
    if (v.isUndefined() || v.isNull()) {
        if (required)
            fail(QStringLiteral("'%1' is required").arg(path(key)));
        return std::nullopt;
    }
    if (!v.isBool()) {
        fail(QStringLiteral("'%1' must be a boolean").arg(path(key)));
        return std::nullopt;
    }
    return v.toBool();
}

bool JsonFields::boolean(const char *key, bool fallback)
{
    return flag(key, false).value_or(fallback);
}

// The limits are inclusive, and both appear in the error text.
std::optional<qint64> JsonFields::optionalInteger(const char *key, qint64 min, qint64 max, bool required)
{
    if (!ok())
        return std::nullopt;
    const QJsonValue v = value(key);
    if (v.isUndefined() || v.isNull()) {
        if (required)
            fail(QStringLiteral("'%1' is required").arg(path(key)));
        return std::nullopt;
    }
    const double d = v.toDouble();
    if (!v.isDouble() || !std::isfinite(d) || std::trunc(d) != d || d < static_cast<double>(min)
        || d > static_cast<double>(max)) {
        fail(QStringLiteral("'%1' must be a whole number from %2 to %3").arg(path(key)).arg(min).arg(max));
        return std::nullopt;
    }
    return static_cast<qint64>(d);
}

// The fallback is not checked against min and max, so it may lie outside them.
qint64 JsonFields::integer(const char *key, qint64 min, qint64 max, qint64 fallback)
{
    return optionalInteger(key, min, max, false).value_or(fallback);
}

std::optional<QJsonObject> JsonFields::object(const char *key, bool required)
{
    if (!ok())
        return std::nullopt;
    const QJsonValue v = value(key);
    if (v.isUndefined() || v.isNull()) {
        if (required)
            fail(QStringLiteral("'%1' is required").arg(path(key)));
        return std::nullopt;
    }
    if (!v.isObject()) {
        fail(QStringLiteral("'%1' must be an object").arg(path(key)));
        return std::nullopt;
    }
    return v.toObject();
}

std::optional<QJsonArray> JsonFields::array(const char *key, bool required)
{
    if (!ok())
        return std::nullopt;
    const QJsonValue v = value(key);
    if (v.isUndefined() || v.isNull()) {
        if (required)
            fail(QStringLiteral("'%1' is required").arg(path(key)));
        return std::nullopt;
    }
    if (!v.isArray()) {
        fail(QStringLiteral("'%1' must be an array").arg(path(key)));
        return std::nullopt;
    }
    return v.toArray();
}

std::optional<QJsonObject> parseObjectBody(const std::string &body, QString *error)
{
    // A body of nothing but JSON whitespace counts as empty; the parser would report it as an
    // error.
    if (body.find_first_not_of(" \t\r\n") == std::string::npos)
        return QJsonObject();
    QJsonParseError parseError;
    const QJsonDocument doc
        = QJsonDocument::fromJson(QByteArray(body.data(), static_cast<qsizetype>(body.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("body is not valid JSON: %1").arg(parseError.errorString());
        return std::nullopt;
    }
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("body must be a JSON object");
        return std::nullopt;
    }
    return doc.object();
}

} // namespace talvik::service
