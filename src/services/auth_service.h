#pragma once

#include <QCoro/QCoroTask>
#include <QLatin1String>
#include <QString>

#include <optional>

namespace talvik {

class SecureStore;

// Secure-store keys of this computer's identity as a device of the account.
inline constexpr QLatin1String kDeviceIdKey("device_id");
inline constexpr QLatin1String kPrivateKeyKey("wg_private_key"); // 32 bytes, standard Base64
inline constexpr QLatin1String kDeviceOwnerIdKey("device_owner_id"); // the user who registered it

// The thin access layer to the device identity in the secure store. It keeps
// nothing itself; failures of the store reach the caller.
class AuthService {
public:
    explicit AuthService(SecureStore &store)
        : m_store(store)
    {
    }

    QCoro::Task<std::optional<QString>> deviceId();
    QCoro::Task<std::optional<QString>> privateKey();
    QCoro::Task<> saveDeviceId(QString id);
    QCoro::Task<> savePrivateKey(QString key);
    QCoro::Task<> saveDeviceOwnerId(QString userId);
    // Deletes the device id, the private key and the owner, in this order.
    QCoro::Task<> clearDeviceData();

private:
    SecureStore &m_store;
};

} // namespace talvik
