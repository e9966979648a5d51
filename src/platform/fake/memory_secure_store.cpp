/*
 * Serves secrets from a map, testing the general failure switch first in each operation, so a
 * failing call throws before it changes a stored value.
 */
#include "platform/fake/memory_secure_store.h"

namespace talvik {

void MemorySecureStore::throwIfFailing(const QString &key) const
{
    if (m_failing)
        throw SecureStoreError("secure store unavailable (key " + key.toStdString() + ")");
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    throwIfFailing(key);
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> MemorySecureStore::write(QString key, QString value)
{
    throwIfFailing(key);
    // An empty key means that no write failure is armed. The key is cleared before the throw, so a
    // second write of it goes through.
    if (!m_failingWriteKey.isEmpty() && key == m_failingWriteKey) {
        m_failingWriteKey.clear();
        throw SecureStoreError("secure store failed to write key " + key.toStdString());
    }
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(QString key)
{
    throwIfFailing(key);
    if (m_failingRemovals)
        throw SecureStoreError("secure store refuses to remove key " + key.toStdString());
    m_values.remove(key);
    co_return;
}

} // namespace talvik
