/*
 * Maps each part of the device identity to its own entry in the secure store. Every call touches
 * one entry, except clearDeviceData, which removes all three.
 */
#include "services/auth_service.h"

#include "platform/secure_store.h"

namespace talvik {

QCoro::Task<std::optional<QString>> AuthService::deviceId()
{
    co_return co_await m_store.read(kDeviceIdKey);
}

QCoro::Task<std::optional<QString>> AuthService::privateKey()
{
    co_return co_await m_store.read(kPrivateKeyKey);
}

QCoro::Task<> AuthService::saveDeviceId(QString id)
{
    co_await m_store.write(kDeviceIdKey, id);
}

QCoro::Task<> AuthService::savePrivateKey(QString key)
{
    co_await m_store.write(kPrivateKeyKey, key);
}

QCoro::Task<> AuthService::saveDeviceOwnerId(QString userId)
{
    co_await m_store.write(kDeviceOwnerIdKey, userId);
}

QCoro::Task<> AuthService::clearDeviceData()
{
    // Each removal waits for the one before it, so a throw leaves the later entries stored.
    co_await m_store.remove(kDeviceIdKey);
    co_await m_store.remove(kPrivateKeyKey);
    co_await m_store.remove(kDeviceOwnerIdKey);
}

} // namespace talvik
