/*
 * Keeps the devices in one map by id and ties each to a key and a tunnel address from the pool. An
 * address is taken when a device is added or restored and goes back to the pool on removal, so map
 * and pool must change together. The array written for storage is the one that restoring reads,
 * and its fields differ slightly from those a single device shows.
 */
#include "devices.h"

#include "config.h"
#include "secure_random.h"

#include <QDateTime>

namespace talvik::service {

QJsonObject Device::toJson() const
{
    return QJsonObject {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("platform"), platform},
        {QStringLiteral("wg_pubkey"), publicKey},
        {QStringLiteral("client_ip"), clientIp + QStringLiteral("/32")},
        {QStringLiteral("created_at"),
         QDateTime::fromSecsSinceEpoch(toEpochSeconds(createdAt), Qt::UTC).toString(Qt::ISODate)}};
}

DeviceRegistry::DeviceRegistry(const Clock &clock, AddressPool pool, int maxDevicesPerUser)
    : m_clock(clock)
    , m_pool(std::move(pool))
    , m_maxDevicesPerUser(maxDevicesPerUser)
{
}

// Compares canonical forms, because 43 Base64 characters carry 258 bits for a 256-bit key: four
// different last characters decode to the same bytes. A malformed key gives false, so false does
// not mean the key is valid.
bool DeviceRegistry::keyInUse(const QString &publicKey) const
{
    const QString key = canonicalWireGuardKey(publicKey);
    if (key.isEmpty())
        return false;
    for (const auto &[id, device] : m_devices) {
        if (canonicalWireGuardKey(device.publicKey) == key)
            return true;
    }
    return false;
}

DeviceRegistry::AddResult DeviceRegistry::add(const QString &userId, const QString &name,
                                              const QString &platform, const QString &publicKey)
{
    if (keyInUse(publicKey))
        return {AddError::KeyInUse, {}};
    if (static_cast<int>(forUser(userId).size()) >= m_maxDevicesPerUser)
        return {AddError::TooManyDevices, {}};
    // Allocation comes after the other checks because it changes the pool; a refusal above
    // therefore has no address to give back.
    const auto address = m_pool.allocate();
    if (!address)
        return {AddError::PoolExhausted, {}};

    Device device;
    device.id = QStringLiteral("dev_") + QString::fromLatin1(randomBytes(8).toHex());
    device.userId = userId;
    device.name = name;
    device.platform = platform;
    device.publicKey = canonicalWireGuardKey(publicKey);
    device.clientIp = *address;
    device.createdAt = m_clock.now();
    m_devices.emplace(device.id, device);
    return {AddError::None, device};
}

// The pointer leads into the map: adding other devices leaves it valid, removing this one does
// not.
const Device *DeviceRegistry::find(const QString &userId, const QString &deviceId) const
{
    const auto it = m_devices.find(deviceId);
    if (it == m_devices.end() || it->second.userId != userId)
        return nullptr;
    return &it->second;
}

std::optional<Device> DeviceRegistry::remove(const QString &userId, const QString &deviceId)
{
    const auto it = m_devices.find(deviceId);
    if (it == m_devices.end() || it->second.userId != userId)
        return std::nullopt;
    // Copied before the erase destroys the entry; the caller still gets the key and address of the
    // removed device.
    Device device = it->second;
    m_pool.release(device.clientIp);
    m_devices.erase(it);
    return device;
}

std::vector<Device> DeviceRegistry::forUser(const QString &userId) const
{
    std::vector<Device> out;
    for (const auto &[id, device] : m_devices) {
        if (device.userId == userId)
            out.push_back(device);
    }
    return out;
}

QJsonArray DeviceRegistry::toJson() const
{
    QJsonArray out;
    for (const auto &[id, device] : m_devices) {
        QJsonObject o = device.toJson();
        o.insert(QStringLiteral("user_id"), device.userId);
        // These inserts replace the values from Device::toJson(): the address loses its "/32" and
        // the time becomes a number, the forms restore() reads back.
        o.insert(QStringLiteral("client_ip"), device.clientIp);
        o.insert(QStringLiteral("created_at"), toEpochSeconds(device.createdAt));
        out.append(o);
    }
    return out;
}

// Adds to what the registry already holds, so of two entries with the same id or key the first
// wins. The pool reservation is the last test in the condition: an entry refused for another
// reason must not keep an address occupied. The limit per user is not applied here.
void DeviceRegistry::restore(const QJsonArray &devices)
{
    for (const QJsonValue &v : devices) {
        const QJsonObject o = v.toObject();
        Device d;
        d.id = o.value(QStringLiteral("id")).toString();
        d.userId = o.value(QStringLiteral("user_id")).toString();
        d.name = o.value(QStringLiteral("name")).toString();
        d.platform = o.value(QStringLiteral("platform")).toString();
        d.publicKey = canonicalWireGuardKey(o.value(QStringLiteral("wg_pubkey")).toString());
        d.clientIp = o.value(QStringLiteral("client_ip")).toString();
        d.createdAt = fromEpochSeconds(o.value(QStringLiteral("created_at")).toInteger());
        // A saved device whose address no longer fits the configured subnet
        // (or clashes) is dropped rather than given a conflicting address.
        if (d.id.isEmpty() || d.userId.isEmpty() || d.publicKey.isEmpty() || m_devices.count(d.id)
            || keyInUse(d.publicKey)
            || !m_pool.reserve(d.clientIp))
            continue;
        m_devices.emplace(d.id, d);
    }
}

} // namespace talvik::service
