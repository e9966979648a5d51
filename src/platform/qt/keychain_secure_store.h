#pragma once

#include "platform/secure_store.h"

namespace talvik {

// The secure store on the operating system's credential vault: Credential
// Manager on Windows, the Secret Service on Linux. Values never fall back to a
// plain-text file: a missing vault is a SecureStoreError.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString serviceName);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_serviceName;
};

} // namespace talvik
