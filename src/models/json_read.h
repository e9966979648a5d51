#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace talvik {

// Reads the members of one JSON object that a record is built from, with the
// rules every backend record shares:
// - a required member must be present with a value of its type;
// - an optional member that is missing or null takes its default;
// - a member that is present, not null and of another type is an error, also
//   for members whose values the client does not keep;
// - numbers are cut toward zero where a whole number is kept.
// Every failure throws ModelError naming the record and the member.
class JsonReader {
public:
    // The JSON types a member is checked against. Integer is a number without
    // a fractional part; JSON itself does not tell integers from reals.
    enum class Type { String, Bool, Number, Integer, Array, Object };

    // `record` names the record in error messages ("server", "region", ...).
    JsonReader(QJsonObject object, QString record);

    QString requiredString(const QString &key) const;
    std::optional<QString> optionalString(const QString &key) const;
    QString optionalString(const QString &key, const QString &fallback) const;
    bool optionalBool(const QString &key, bool fallback) const;
    // A number cut toward zero; a value beyond the range of int is an error.
    int optionalInt(const QString &key, int fallback) const;

    // For members that are not kept but must have their type when they are
    // there (missing and null pass) or must be there (missing and null fail).
    void checkOptionalType(const QString &key, Type type) const;
    void checkRequiredType(const QString &key, Type type) const;

    // Throws the ModelError of this record for `key`.
    [[noreturn]] void fail(const QString &key, const QString &problem) const;

private:
    // The member's value, or nothing when it is missing or null; throws when
    // it is present with another type.
    std::optional<QJsonValue> typed(const QString &key, Type type) const;

    QJsonObject m_object;
    QString m_record;
};

} // namespace talvik
