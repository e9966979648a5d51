#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace talvik {

// The newest client release for this platform, as the backend announces it.
// Immutable.
class VersionInfo {
    Q_GADGET
    Q_PROPERTY(QString latest READ latest CONSTANT)
    // QML sees a missing address as an empty text.
    Q_PROPERTY(QString directUrl READ directUrlOrEmpty CONSTANT)
    Q_PROPERTY(bool required READ required CONSTANT)

public:
    // The fields to replace in copyWith; unset fields keep their value.
    // clearDirectUrl removes the address (and wins over directUrl).
    struct Patch {
        std::optional<QString> latest {};
        std::optional<QString> directUrl {};
        bool clearDirectUrl = false;
        std::optional<bool> required {};
        std::optional<QString> sha256 {};
    };

    VersionInfo() = default;
    VersionInfo(QString latest, std::optional<QString> directUrl, bool required,
                std::optional<QString> sha256 = std::nullopt);

    // Reads the backend's form: latest is a required text, direct_url an
    // optional text, required an optional boolean (default false), sha256 an
    // optional text. download_url must be present and a text although its
    // value is not kept: an answer without it is malformed. Throws ModelError
    // naming the key at fault.
    static VersionInfo fromJson(const QJsonObject &json);

    // latest, required, direct_url and sha256 when there are, and
    // download_url as an empty text: its value was not kept, and without it
    // the object would not read back through fromJson.
    QJsonObject toJson() const;

    VersionInfo copyWith(const Patch &patch) const;

    // A version text such as "1.4.2".
    const QString &latest() const { return m_latest; }
    // The installer's download address, if the backend names one.
    const std::optional<QString> &directUrl() const { return m_directUrl; }
    QString directUrlOrEmpty() const { return m_directUrl.value_or(QString()); }
    // True when the running version may no longer be used.
    bool required() const { return m_required; }
    // The installer's SHA-256 in hex, if the backend publishes it: the
    // downloaded file must match it before it is installed.
    const std::optional<QString> &sha256() const { return m_sha256; }

    // True when latest is a higher version than appVersion, comparing the three
    // numbers of parts() from the left.
    bool isNewerThan(const QString &appVersion) const;

    // A version text reduced to three whole numbers: every character other than
    // an ASCII digit or "." is removed, the rest split at ".", missing parts
    // taken as 0, anything after the third part ignored. A part that is empty
    // or too large for a 64-bit number counts as 0. Letters are removed before
    // the split, so "1.2.3-rc1" reads as 1, 2, 31.
    static std::array<qint64, 3> parts(const QString &version);

    bool operator==(const VersionInfo &) const = default;

private:
    QString m_latest;
    std::optional<QString> m_directUrl;
    bool m_required = false;
    std::optional<QString> m_sha256;
};

} // namespace talvik
