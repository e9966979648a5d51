/*
 * Checks the log writer against real files in temporary folders, and then how the log folder is
 * cleared and located. One test installs the writer so that messages logged through Qt's
 * categories reach it; the size and number test calls it directly with a clock moved by hand. Both
 * read the result back through a helper that joins the log files in name order. Redaction is
 * checked on plain texts, with no file involved.
 */
#include "app/logging/log_categories.h"
#include "app/logging/log_folder.h"
#include "app/logging/log_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

// A missing folder gives an empty text, and a file that does not open is skipped, so trouble with
// reading shows up as missing text in the caller's checks.
QString readAll(const QString &folder)
{
    QString all;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(file.readAll());
    }
    return all;
}

TEST(LogWriter, WritesOnlyWhileEnabledAndSwitchesAtOnce)
{
    QTemporaryDir folder;
    // None of these nested folders exists yet, so the writer has to create the whole path once it
    // is enabled.
    const QString logs = folder.filePath(QStringLiteral("state/talvik/logs"));
    LogWriter writer(logs);
    writer.install();

    // No setEnabled call has been made yet: a new writer starts out disabled, even when installed.
    qCInfo(lcApp, "before enabling");
    EXPECT_FALSE(QDir(logs).exists()) << "nothing is written, not even the folder";

    writer.setEnabled(true);
    qCInfo(lcVpn, "while enabled");
    writer.setEnabled(false);
    qCWarning(lcVpn, "after disabling");
    writer.setEnabled(true);
    qCInfo(lcAuth, "enabled again");

    const QString text = readAll(logs);
    EXPECT_FALSE(text.contains(QStringLiteral("before enabling")));
    EXPECT_TRUE(text.contains(QStringLiteral(" INFO talvik.vpn: while enabled")));
    EXPECT_FALSE(text.contains(QStringLiteral("after disabling")));
    EXPECT_TRUE(text.contains(QStringLiteral("talvik.auth: enabled again")));
    // Enabling again must go on with the day's file rather than start a second one.
    EXPECT_EQ(QDir(logs).entryList(QDir::Files).size(), 1) << "one file a day";
}

TEST(LogWriter, FilesAreDailyBoundedInSizeAndNumber)
{
    QTemporaryDir folder;
    QDateTime now(QDate(2026, 3, 1), QTime(9, 0));
    // The clock captures now by reference, so changing the variable below moves the writer to
    // another day.
    LogWriter writer(folder.path(), {.maxFiles = 3, .maxFileBytes = 300}, [&now] { return now; });
    writer.setEnabled(true);
    // The writer is not installed here, so the category that a logging macro would supply is given
    // by hand.
    const QMessageLogContext context("file.cpp", 1, "function", "talvik.app");
    // Ten messages overflow one 300-byte file, so each day spills into a second one. Three days
    // give six files, of which three may stay.
    for (int day = 0; day < 3; ++day) {
        for (int i = 0; i < 10; ++i)
            writer.write(QtInfoMsg, context, QStringLiteral("message %1 of day %2").arg(i).arg(day));
        now = now.addDays(1);
    }
    const QFileInfoList files = QDir(folder.path()).entryInfoList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3) << "the newest three";
    // Of March 2 only the second file is left, its first being older. The list is sorted by name,
    // not by age: '-' sorts before '.', which puts a day's "-2" file ahead of its first.
    EXPECT_EQ(files.at(0).fileName(), QStringLiteral("talvik-2026-03-02-2.log"));
    EXPECT_EQ(files.at(1).fileName(), QStringLiteral("talvik-2026-03-03-2.log"));
    EXPECT_EQ(files.at(2).fileName(), QStringLiteral("talvik-2026-03-03.log"));
    // The extra 100 bytes leave room for the last line, which may begin below the limit and end
    // above it.
    for (const QFileInfo &file : files)
        EXPECT_LT(file.size(), 300 + 100) << "a file ends once it reaches the limit";
    EXPECT_TRUE(readAll(folder.path()).contains(QStringLiteral("message 9 of day 2")));
}

TEST(LogWriter, RedactsSecretsThatSlipIntoMessages)
{
    // Each pair is a message and its redacted form. The last two must pass unchanged: the dashes
    // of a device id break it into short groups, unlike the unbroken run of 48 hex digits in the
    // row above.
    const std::pair<const char *, const char *> cases[] = {
        {"code sent to alice.smith@mail.example.test", "code sent to a***@mail.example.test"},
        {"Authorization: Bearer abc.def.ghi", "Authorization: Bearer [redacted]"},
        {"{\"access_token\":\"t0k3n\",\"code\":\"123456\"}", "{\"access_token\":\"[redacted]\",\"code\":\"[redacted]\"}"},
        {"PrivateKey = yAup8SN+mJEFao15oed8vzBId+xv2aVTQvLJtJ7mBbs=", "PrivateKey = [redacted]"},
        {"key yAup8SN+mJEFao15oed8vzBId+xv2aVTQvLJtJ7mBbs= end", "key [redacted] end"},
        {"refresh with 6f1d2c3b4a5968778695a4b3c2d1e0f9a8b7c6d5e4f3a2b1", "refresh with [redacted]"},
        {"device 3f2b8c1e-9d4a-4e6b-8f7a-1c2d3e4f5a6b registered", "device 3f2b8c1e-9d4a-4e6b-8f7a-1c2d3e4f5a6b registered"},
        {"Status connecting -> connected (region de-frankfurt, node de-fra-1)",
         "Status connecting -> connected (region de-frankfurt, node de-fra-1)"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(LogWriter::redact(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

TEST(LogFolder, ClearingDeletesFilesAndKeepsSubFolders)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    // Clearing is not limited to log names, so a text file and a dot file are there too. Each
    // QFile closes at the end of its turn; Windows would normally refuse to delete an open one.
    for (const char *name : {"talvik-2026-03-01.log", "notes.txt", ".hidden"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(dir.mkpath(QStringLiteral("archive")));
    QFile kept(dir.filePath(QStringLiteral("archive/old.log")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();

    EXPECT_TRUE(clearLogFiles(folder.path()));
    // Without QDir::Hidden a dot file left behind on Unix would not be listed, and the check would
    // pass.
    EXPECT_TRUE(dir.entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("archive/old.log"))));

    EXPECT_TRUE(clearLogFiles(dir.filePath(QStringLiteral("missing")))) << "a missing folder is already clear";
}

TEST(LogFolder, FollowsThePlatformsStateFolder)
{
    // Starts empty, so the variables of the computer running the test play no part.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/ann"));
    environment.insert(QStringLiteral("APPDATA"), QStringLiteral("C:\\Users\\ann\\AppData\\Roaming"));
#ifdef Q_OS_WIN
    EXPECT_EQ(logFolder(environment), QStringLiteral("C:\\Users\\ann\\AppData\\Roaming\\Talvik\\logs"));
#else
    EXPECT_EQ(logFolder(environment), QStringLiteral("/home/ann/.local/state/talvik/logs"));
    // The XDG rules tell programs to ignore a relative path, so the folder under HOME still
    // applies.
    environment.insert(QStringLiteral("XDG_STATE_HOME"), QStringLiteral("relative/state"));
    EXPECT_EQ(logFolder(environment), QStringLiteral("/home/ann/.local/state/talvik/logs"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), QStringLiteral("/var/ann-state"));
    EXPECT_EQ(logFolder(environment), QStringLiteral("/var/ann-state/talvik/logs"));
#endif
}

} // namespace
