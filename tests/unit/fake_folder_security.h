#pragma once

#include "platform/windows/folder_security.h"

#include <QDir>
#include <QMap>
#include <QStringList>

namespace talvik::test {

// Folders on the real file system with the owner and link flag a test
// chooses; what would be Win32 calls is recorded as "create PATH DESCRIPTOR"
// and "secure PATH DESCRIPTOR". A folder created here is owned by the
// administrators.
class FakeFolderSecurity final : public FolderSecurity {
public:
    FolderFacts factsOf(const QString &path) const override
    {
        if (!QDir(path).exists())
            return {};
        return {true, reparsePoints.contains(path), owners.value(path, QStringLiteral("S-1-5-32-544"))};
    }
    bool create(const QString &path, const QString &descriptor) override
    {
        calls << QStringLiteral("create %1 %2").arg(path, descriptor);
        return QDir().mkdir(path);
    }
    bool secure(const QString &path, const QString &descriptor) override
    {
        calls << QStringLiteral("secure %1 %2").arg(path, descriptor);
        return true;
    }

    QMap<QString, QString> owners;
    QStringList reparsePoints;
    QStringList calls;
};

} // namespace talvik::test
