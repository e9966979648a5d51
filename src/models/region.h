#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace talvik {

// A group of nodes that the user connects to as a whole; credentials are
// asked for by region. Immutable.
class Region {
    Q_GADGET
    Q_PROPERTY(QString slug READ slug CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString countryCode READ countryCode CONSTANT)
    Q_PROPERTY(int nodesTotal READ nodesTotal CONSTANT)
    Q_PROPERTY(int nodesOnline READ nodesOnline CONSTANT)
    Q_PROPERTY(bool isFavourite READ isFavourite CONSTANT)
    Q_PROPERTY(bool isAvailable READ isAvailable CONSTANT)
    Q_PROPERTY(QString pingHost READ pingHost CONSTANT)
    Q_PROPERTY(QString cities READ cities CONSTANT)

public:
    // The fields to replace in copyWith; unset fields keep their value.
    struct Patch {
        std::optional<QString> slug {};
        std::optional<QString> displayName {};
        std::optional<QString> countryCode {};
        std::optional<int> nodesTotal {};
        std::optional<int> nodesOnline {};
        std::optional<bool> isFavourite {};
        std::optional<bool> isAvailable {};
        std::optional<QString> pingHost {};
        std::optional<QString> cities {};
    };

    // An empty record: every text empty, every number 0, both flags false.
    Region() = default;

    // Reads the backend's form. slug, display_name and country_code are
    // required texts; the rest are optional with the defaults of the empty
    // record, the node counts cut toward zero (beyond the range of int is an
    // error). sort_order and avg_load_percent are not kept but must be numbers
    // when present. Throws ModelError naming the key at fault.
    static Region fromJson(const QJsonObject &json);

    // Every field under its JSON key, the counts as JSON integers.
    QJsonObject toJson() const;

    Region copyWith(const Patch &patch) const;

    // Identifies the region in request paths and bodies.
    const QString &slug() const { return m_slug; }
    const QString &displayName() const { return m_displayName; }
    // Upper case when read from JSON.
    const QString &countryCode() const { return m_countryCode; }
    int nodesTotal() const { return m_nodesTotal; }
    int nodesOnline() const { return m_nodesOnline; }
    bool isFavourite() const { return m_isFavourite; }
    // False when the region has no node to connect to now; also when the
    // backend does not say.
    bool isAvailable() const { return m_isAvailable; }
    // A host name or address, optionally followed by ":" and a port; may be empty.
    const QString &pingHost() const { return m_pingHost; }
    // Free text naming the region's cities; may be empty.
    const QString &cities() const { return m_cities; }

    bool operator==(const Region &) const = default;

private:
    QString m_slug;
    QString m_displayName;
    QString m_countryCode;
    int m_nodesTotal = 0;
    int m_nodesOnline = 0;
    bool m_isFavourite = false;
    bool m_isAvailable = false;
    QString m_pingHost;
    QString m_cities;
};

} // namespace talvik
