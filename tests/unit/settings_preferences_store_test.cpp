/*
 * Checks that typed preferences written to an INI file come back with the same type, and that a
 * missing or wrongly typed entry reads as no value instead of a default. Each test has its own
 * temporary directory. Persistence is proved by reading through a second store on the same path,
 * while the unwritable case reads back from the store that took the value.
 */
#include "platform/qt/settings_preferences_store.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvik;

class SettingsPreferencesStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("preferences.ini");
};

TEST_F(SettingsPreferencesStoreTest, ValuesSurviveAReopenWithTheirTypes)
{
    {
        // The inner scope destroys this store before the next one opens the file, so the reads
        // below depend on what reached the disk.
        SettingsPreferencesStore store(path);
        store.setString("app_locale", "RU");
        store.setBoolean("auto_start", true);
        store.setBoolean("start_minimized", false);
        store.setStringList("api_endpoints_v1", {"https://a.test/v1", "https://b.test/v1"});
        // A list of one is the delicate case, since INI text for it looks the same as a plain
        // string.
        store.setStringList("single", {"https://only.test/v1"});
    }
    SettingsPreferencesStore store(path);
    EXPECT_EQ(store.string("app_locale"), std::optional<QString>("RU"));
    EXPECT_EQ(store.boolean("auto_start"), std::optional<bool>(true));
    EXPECT_EQ(store.boolean("start_minimized"), std::optional<bool>(false));
    EXPECT_EQ(store.stringList("api_endpoints_v1"),
              std::optional<QStringList>(QStringList {"https://a.test/v1", "https://b.test/v1"}));
    EXPECT_EQ(store.stringList("single"), std::optional<QStringList>(QStringList {"https://only.test/v1"}));
    EXPECT_EQ(store.string("missing"), std::nullopt);

    store.remove("auto_start");
    EXPECT_EQ(store.boolean("auto_start"), std::nullopt);
}

TEST_F(SettingsPreferencesStoreTest, MalformedValuesReadAsNothing)
{
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // Neither "yes" nor "1" is accepted as a boolean, and the serialized variant is neither a
        // string nor a list.
        file.write(
            "[General]\nauto_start=yes\nauto_connect=1\nnumber=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n");
    }
    SettingsPreferencesStore store(path);
    EXPECT_EQ(store.boolean("auto_start"), std::nullopt);
    EXPECT_EQ(store.boolean("auto_connect"), std::nullopt);
    EXPECT_EQ(store.string("number"), std::nullopt);
    EXPECT_EQ(store.stringList("number"), std::nullopt);
}

TEST_F(SettingsPreferencesStoreTest, AnUnwritableStoreKeepsTheValueForThisRun)
{
    // A directory where the file should be: nothing can be written there.
    QDir().mkpath(path);
    SettingsPreferencesStore store(path);
    store.setString("app_locale", "en");
    EXPECT_EQ(store.string("app_locale"), std::optional<QString>("en"));
    // The failed write must not replace the directory either.
    EXPECT_TRUE(QFileInfo(path).isDir());
}
