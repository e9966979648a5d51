/*
 * Saves a JSON object to a file and reads it back, reporting failures through an optional error
 * text.
 */
#include "state_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace talvik::service {

bool writeStateFile(const QString &path, const QJsonObject &state, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Set before the write, so the permissions are narrowed before the data goes in.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(state).toJson(QJsonDocument::Indented));
    // The target is replaced only here. QSaveFile remembers an earlier write error and makes
    // commit() fail, which is why write() is not checked on its own.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QJsonObject> readStateFile(const QString &path, QString *error)
{
    // Checked apart from open(), so a first start without a file leaves the error text untouched
    // and differs from a file that cannot be read.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Valid JSON with an array at the top is refused too.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("%1 is not a JSON object").arg(path);
        return std::nullopt;
    }
    return doc.object();
}

} // namespace talvik::service
