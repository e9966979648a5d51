#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace talvik::service {

// Typed, checked access to the members of one JSON object. The first problem
// is remembered (with the member's path) and later reads become no-ops, so a
// caller can read every field and check ok() once at the end. Used for the
// configuration file and for every request body: nothing reads a JSON member
// without going through a type check.
class JsonFields {
public:
    JsonFields(const QJsonObject &object, QString context = {});

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    void fail(const QString &message);

    bool has(const char *key) const;

    // Absent or null gives std::nullopt (or the fallback); a value of another
    // type records an error.
    std::optional<QString> optionalString(const char *key, bool required = false);
    QString string(const char *key, const QString &fallback);
    std::optional<bool> flag(const char *key, bool required = false);
    bool boolean(const char *key, bool fallback);
    // Whole numbers only, within [min, max]; JSON has one number type, so a
    // fraction is a type error here rather than being silently cut.
    std::optional<qint64> optionalInteger(const char *key, qint64 min, qint64 max, bool required = false);
    qint64 integer(const char *key, qint64 min, qint64 max, qint64 fallback);
    std::optional<QJsonObject> object(const char *key, bool required = false);
    std::optional<QJsonArray> array(const char *key, bool required = false);

    QString path(const char *key) const;

private:
    QJsonValue value(const char *key) const;

    QJsonObject m_object;
    QString m_context;
    QString m_error;
};

// Parses a request body as a JSON object. An empty body is an empty object,
// because several operations are POSTs that carry no body.
std::optional<QJsonObject> parseObjectBody(const std::string &body, QString *error);

} // namespace talvik::service
