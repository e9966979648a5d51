// The file mailbox: where a message goes, who may read it, what the log
// says, and the command line that names the admin token.

#include "command_line.h"
#include "logger.h"
#include "mailbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace talvik::service;

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(FileMailbox, EveryAddressHasAFileOfItsOwnInAPrivateFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("mail"));
    // An existing folder that others could read is closed too.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
    std::FILE *log = std::tmpfile();
    ASSERT_TRUE(log);
    Logger logger(log);
    FileMailbox mailbox(folder, &logger);

    // Addresses that differ only in characters a file name cannot hold.
    const QStringList addresses {QStringLiteral("a/b@example.test"), QStringLiteral("a_b@example.test"),
                                 QStringLiteral("a\\b@example.test")};
    for (qsizetype i = 0; i < addresses.size(); ++i)
        ASSERT_TRUE(mailbox.deliver(addresses[i], QStringLiteral("10000%1").arg(i), Clock::TimePoint()));

    // Qt's user, group and other bits: only the owner's are left.
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0777,
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        SCOPED_TRACE(addresses[i].toStdString());
        const QString path = mailbox.fileFor(addresses[i]);
        const QByteArray digest
            = QCryptographicHash::hash(addresses[i].toUtf8(), QCryptographicHash::Sha256).toHex();
        EXPECT_EQ(path, QDir(folder).filePath(QString::fromLatin1(digest) + QStringLiteral(".txt")));
        EXPECT_TRUE(readAll(path).contains(QStringLiteral("Code: 10000%1").arg(i)));
    }
    // The same address in other letters is the same mailbox.
    EXPECT_EQ(mailbox.fileFor(QStringLiteral("A_B@Example.TEST")), mailbox.fileFor(addresses[1]));

    // The log names the masked address only.
    std::fflush(log);
    std::rewind(log);
    QByteArray logged(4096, '\0');
    logged.resize(qsizetype(std::fread(logged.data(), 1, size_t(logged.size()), log)));
    std::fclose(log);
    EXPECT_TRUE(logged.contains("a***@example.test")) << logged.toStdString();
    for (const QString &address : addresses)
        EXPECT_FALSE(logged.contains(address.toUtf8())) << logged.toStdString();
}

TEST(CommandLine, TheAdminTokenIsTakenOnlyFromAFile)
{
    const QStringList required {QStringLiteral("--config"), QStringLiteral("c.json"), QStringLiteral("--cert"),
                                QStringLiteral("s.crt"),    QStringLiteral("--key"),  QStringLiteral("s.key"),
                                QStringLiteral("--mailbox"), QStringLiteral("mail")};
    QString error;
    EXPECT_FALSE(parseCommandLine(required + QStringList {QStringLiteral("--admin-token"), QStringLiteral("t")},
                                  &error));
    EXPECT_TRUE(error.contains(QLatin1String("--admin-token"))) << error.toStdString();

    const auto options
        = parseCommandLine(required + QStringList {QStringLiteral("--admin-token-file"), QStringLiteral("t.txt")},
                           &error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->adminTokenFile, QStringLiteral("t.txt"));
}

} // namespace
