#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace talvik {

// Raised when the secure store itself fails (locked, no backend, refused).
// A missing key is not a failure: it reads as absent.
class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system has no secure store at all (no Secret Service on Linux), as
// opposed to one that refused or failed.
class SecureStoreMissing : public SecureStoreError {
public:
    using SecureStoreError::SecureStoreError;
};

// An encrypted per-user key-value store of texts: identity, tokens, tunnel
// settings, protection flags, the remembered target and cached credentials.
// Numbers and booleans are stored as text ("25", "1"/"0").
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // The stored text, or nothing when the key is absent. Throws SecureStoreError.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Throws SecureStoreError.
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removing an absent key succeeds. Throws SecureStoreError.
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace talvik
