#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace talvik {

// One VPN node as the backend lists it. Immutable.
class Server {
    Q_GADGET
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString city READ city CONSTANT)
    Q_PROPERTY(QString countryCode READ countryCode CONSTANT)
    // QML sees a missing endpoint as an empty text together with hasEndpoint false.
    Q_PROPERTY(QString endpoint READ endpointOrEmpty CONSTANT)
    Q_PROPERTY(bool hasEndpoint READ hasEndpoint CONSTANT)

public:
    // The fields to replace in copyWith; unset fields keep their value.
    // clearEndpoint removes the endpoint (and wins over endpoint).
    struct Patch {
        std::optional<QString> id {};
        std::optional<QString> name {};
        std::optional<QString> city {};
        std::optional<QString> countryCode {};
        std::optional<QString> endpoint {};
        bool clearEndpoint = false;
    };

    Server() = default;
    // Keeps the values as given; only fromJson upper-cases the country code.
    Server(QString id, QString name, QString city, QString countryCode, std::optional<QString> endpoint);

    // Reads the backend's form. id, name, city and country_code are required
    // texts; the endpoint is `endpoint` when present and not null, else
    // `ip_address`, else missing. wg_pubkey, cpu_percent, ram_percent,
    // connected_peers and protocols are not kept but must have their types when
    // present. Throws ModelError naming the key at fault.
    static Server fromJson(const QJsonObject &json);

    // id, name, city, country_code and, when there is one, endpoint.
    QJsonObject toJson() const;

    Server copyWith(const Patch &patch) const;

    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    const QString &city() const { return m_city; }
    // Upper case when read from JSON.
    const QString &countryCode() const { return m_countryCode; }
    // Host or address, usually followed by ":" and a port.
    const std::optional<QString> &endpoint() const { return m_endpoint; }
    QString endpointOrEmpty() const { return m_endpoint.value_or(QString()); }
    bool hasEndpoint() const { return m_endpoint.has_value(); }

    bool operator==(const Server &) const = default;

private:
    QString m_id;
    QString m_name;
    QString m_city;
    QString m_countryCode;
    std::optional<QString> m_endpoint;
};

} // namespace talvik
