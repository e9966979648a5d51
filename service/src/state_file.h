#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace talvik::service {

// The one small file that keeps accounts, sessions (token hashes only),
// devices and favourites across restarts. Written whole, through a temporary
// file, readable by the owner only.
bool writeStateFile(const QString &path, const QJsonObject &state, QString *error);
// Nothing (and no error) when the file does not exist yet.
std::optional<QJsonObject> readStateFile(const QString &path, QString *error);

} // namespace talvik::service
