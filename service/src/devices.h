#pragma once

#include "address_pool.h"
#include "clock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace talvik::service {

struct Device {
    QString id;
    QString userId;
    QString name;
    QString platform;
    QString publicKey; // the device's WireGuard public key
    QString clientIp; // tunnel address, "a.b.c.d" (sent as a /32)
    Clock::TimePoint createdAt;

    QJsonObject toJson() const;
};

// The devices of all accounts. A WireGuard public key identifies a peer on
// the nodes, so a key can belong to one device only, whichever account holds
// it; each device gets its own tunnel address for as long as it exists.
class DeviceRegistry {
public:
    DeviceRegistry(const Clock &clock, AddressPool pool, int maxDevicesPerUser);

    enum class AddError { None, KeyInUse, TooManyDevices, PoolExhausted };
    struct AddResult {
        AddError error = AddError::None;
        Device device;
    };
    AddResult add(const QString &userId, const QString &name, const QString &platform,
                  const QString &publicKey);

    bool keyInUse(const QString &publicKey) const;
    // Only the owner's devices are visible: another account's device id is
    // treated as unknown.
    const Device *find(const QString &userId, const QString &deviceId) const;
    std::optional<Device> remove(const QString &userId, const QString &deviceId);
    std::vector<Device> forUser(const QString &userId) const;

    QJsonArray toJson() const;
    void restore(const QJsonArray &devices);

private:
    const Clock &m_clock;
    AddressPool m_pool;
    int m_maxDevicesPerUser;
    std::map<QString, Device> m_devices;
};

} // namespace talvik::service
