#pragma once

#include "platform/secure_store.h"

#include <QMap>

namespace talvik {

// An in-memory secure store. It can be told to fail, like a locked vault.
class MemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // While failing, every operation raises SecureStoreError.
    void setFailing(bool failing) { m_failing = failing; }
    // While set, only removals fail: a vault that lets nothing go.
    void setFailingRemovals(bool failing) { m_failingRemovals = failing; }

    // The next write of this key fails, once: a vault giving way in the
    // middle of a sequence of writes.
    void failNextWriteOf(const QString &key) { m_failingWriteKey = key; }
    // Direct access for test set-up and checks, bypassing the failure switch.
    QMap<QString, QString> &values() { return m_values; }

private:
    void throwIfFailing(const QString &key) const;

    QMap<QString, QString> m_values;
    bool m_failing = false;
    bool m_failingRemovals = false;
    QString m_failingWriteKey;
};

} // namespace talvik
