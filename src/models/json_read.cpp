/*
 * Looks up one member of a JSON object at a time and either hands back a converted value or throws
 * ModelError. Lookups go through typed(), which turns a missing or null member into nullopt and
 * throws on a wrong type. The calling method then decides what nullopt means: a fallback, nullopt
 * again, or an "is missing" error. Reading changes no state, so members can be read in any order,
 * but the first failure ends the read.
 */
#include "models/json_read.h"

#include "models/model_error.h"

#include <cmath>
#include <limits>
#include <utility>

namespace talvik {

namespace {

bool hasType(const QJsonValue &value, JsonReader::Type type)
{
    switch (type) {
    case JsonReader::Type::String:
        return value.isString();
    case JsonReader::Type::Bool:
        return value.isBool();
    case JsonReader::Type::Number:
        return value.isDouble();
    // Whole doubles pass and fractional ones fail: 5 and 5.0 are accepted, 5.5 is not.
    case JsonReader::Type::Integer:
        // Integers beyond 2^53 arrive rounded to a double that is still whole.
        return value.isDouble() && std::isfinite(value.toDouble())
               && std::trunc(value.toDouble()) == value.toDouble();
    case JsonReader::Type::Array:
        return value.isArray();
    case JsonReader::Type::Object:
        return value.isObject();
    }
    return false;
}

} // namespace

JsonReader::JsonReader(QJsonObject object, QString record)
    : m_object(std::move(object))
    , m_record(std::move(record))
{
}

void JsonReader::fail(const QString &key, const QString &problem) const
{
    throw ModelError(m_record, key, problem);
}

std::optional<QJsonValue> JsonReader::typed(const QString &key, Type type) const
{
    const QJsonValue value = m_object.value(key);
    // This test has to come before the type check, or an explicit null would be reported as a
    // wrong type instead of counting as missing.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!hasType(value, type))
        fail(key, QStringLiteral("has the wrong type"));
    return value;
}

QString JsonReader::requiredString(const QString &key) const
{
    const std::optional<QJsonValue> value = typed(key, Type::String);
    // fail() does not return, so the dereference below is reached only with a value.
    if (!value)
        fail(key, QStringLiteral("is missing"));
    return value->toString();
}

std::optional<QString> JsonReader::optionalString(const QString &key) const
{
    const std::optional<QJsonValue> value = typed(key, Type::String);
    if (!value)
        return std::nullopt;
    return value->toString();
}

QString JsonReader::optionalString(const QString &key, const QString &fallback) const
{
    return optionalString(key).value_or(fallback);
}

bool JsonReader::optionalBool(const QString &key, bool fallback) const
{
    const std::optional<QJsonValue> value = typed(key, Type::Bool);
    return value ? value->toBool() : fallback;
}

int JsonReader::optionalInt(const QString &key, int fallback) const
{
    // Asking for Number rather than Integer lets a fraction through to be cut: 3.7 gives 3 and
    // -3.7 gives -3.
    const std::optional<QJsonValue> value = typed(key, Type::Number);
    if (!value)
        return fallback;
    // Cutting before the range check lets 2147483647.9 pass as 2147483647, while 2147483648 fails.
    const double truncated = std::trunc(value->toDouble());
    // The negated comparison also catches NaN, which the parser should never
    // produce, before the conversion could be undefined.
    if (!(truncated >= std::numeric_limits<int>::min() && truncated <= std::numeric_limits<int>::max()))
        fail(key, QStringLiteral("is out of range"));
    return static_cast<int>(truncated);
}

void JsonReader::checkOptionalType(const QString &key, Type type) const
{
    // The value is dropped on purpose; the call matters for the exception it throws on a wrong
    // type.
    typed(key, type);
}

void JsonReader::checkRequiredType(const QString &key, Type type) const
{
    if (!typed(key, type))
        fail(key, QStringLiteral("is missing"));
}

} // namespace talvik
