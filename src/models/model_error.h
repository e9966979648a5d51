#pragma once

#include <QString>

#include <stdexcept>

namespace talvik {

// Raised when a record cannot be read from JSON: a required key is missing or
// null, a key holds the wrong type, or a number is out of its range. The text
// names the record and the key but never the value, which may be secret, and is
// shown to the user as it is when a connection attempt fails on it.
class ModelError : public std::runtime_error {
public:
    ModelError(const QString &record, const QString &key, const QString &problem)
        : std::runtime_error(
            QStringLiteral("Malformed %1: \"%2\" %3").arg(record, key, problem).toStdString())
        , m_key(key)
    {
    }

    // The JSON key at fault.
    const QString &key() const { return m_key; }

private:
    QString m_key;
};

} // namespace talvik
