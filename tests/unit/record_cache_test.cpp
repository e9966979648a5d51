/*
 * Checks how lists of regions and servers, and a single user, are read from JSON and from text
 * kept in a preferences store. Reading a list from JSON throws a ModelError when anything in it is
 * wrong, while the cache readers turn the same trouble into an absent value. The cached user is
 * checked in both directions: the exact text written, and that reading this text gives back an
 * equal user. The stores live in memory and are filled by each test itself.
 */
#include "models/model_error.h"
#include "models/record_lists.h"
#include "platform/fake/memory_preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

// Holds just enough for a region to build, so a test can spoil one key and know what made the
// reading fail. The same goes for server below.
QJsonObject region(const char *slug)
{
    return QJsonObject {{"slug", slug}, {"display_name", slug}, {"country_code", "de"}};
}

QJsonObject server(const char *id)
{
    return QJsonObject {{"id", id}, {"name", id}, {"city", "Berlin"}, {"country_code", "de"}};
}

QString text(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(RecordLists, BuildsRecordsInOrderAndFailsWholeListOnOneBadElement)
{
    // The slugs are not in alphabetical order, so a reader that sorted them would be noticed.
    const QList<Region> regions = regionsFromJson(QJsonArray {region("nl"), region("de"), region("fi")});
    ASSERT_EQ(regions.size(), 3);
    EXPECT_EQ(regions[0].slug(), "nl");
    EXPECT_EQ(regions[2].slug(), "fi");
    EXPECT_TRUE(regionsFromJson(QJsonArray {}).isEmpty());

    // Only a JSON array is a list: an object wrapped around one, a text that spells one and null
    // are all refused.
    const QJsonValue notLists[] = {QJsonObject {{"regions", QJsonArray {region("de")}}}, QJsonValue("[]"),
                                   QJsonValue(QJsonValue::Null)};
    for (const QJsonValue &body : notLists) {
        EXPECT_THROW(regionsFromJson(body), ModelError);
        EXPECT_THROW(serversFromJson(body), ModelError);
    }

    // A single element that is not an object, or a record that does not build.
    EXPECT_THROW(serversFromJson(QJsonArray {server("a"), 5}), ModelError);
    QJsonObject broken = server("b");
    // city is a required key. The good records on either side must not be returned without the
    // broken one.
    broken.remove("city");
    try {
        serversFromJson(QJsonArray {server("a"), broken, server("c")});
        // Reached only if nothing was thrown. Without it the test would pass silently, as the
        // check of the key sits in the catch block.
        ADD_FAILURE() << "a list with a broken record was accepted";
    } catch (const ModelError &error) {
        EXPECT_EQ(error.key(), "city");
    }
}

TEST(RecordLists, CachedListIsAbsentForAnythingButAListOfGoodRecords)
{
    const QJsonArray goodRegions {region("nl"), region("de")};
    const QJsonArray goodServers {server("a"), server("b")};
    QJsonObject badRegion = region("x");
    // The count is optional, but a text in its place keeps the whole region from building.
    badRegion.insert("nodes_total", "many");

    const QVariant unreadable[] = {
        QVariant(), // missing
        QString(""), // empty
        QString("not json"),
        QString("[{\"slug\":"), // cut off
        QString("{}"), // an object, not a list
        QString("[1, 2]"), // elements that are not objects
        QString("\"[]\""), // a JSON text holding a list
        // For either list, a record among them that does not build.
        text(QJsonArray {region("nl"), badRegion, server("a")}),
        // Not texts at all.
        QVariant(42),
        QVariant(QStringList {"[]"}),
    };
    for (const QVariant &stored : unreadable) {
        MemoryPreferencesStore store;
        // The invalid QVariant stands for a missing key, so nothing is stored for it. The others
        // go straight into the values, as two of them are not texts and setString is for texts.
        if (stored.isValid()) {
            store.values().insert(kRegionsCacheKey, stored);
            store.values().insert(kServersCacheKey, stored);
        }
        EXPECT_EQ(regionsFromCache(store), std::nullopt) << stored.toString().toStdString();
        EXPECT_EQ(serversFromCache(store), std::nullopt) << stored.toString().toStdString();
    }

    MemoryPreferencesStore store;
    store.setString(kRegionsCacheKey, text(goodRegions));
    store.setString(kServersCacheKey, text(goodServers));
    // The cache has to give the same records, in the same order, as reading the JSON directly.
    EXPECT_EQ(regionsFromCache(store), regionsFromJson(goodRegions));
    EXPECT_EQ(serversFromCache(store), serversFromJson(goodServers));
    // Each list reads its own key.
    store.setString(kServersCacheKey, text(goodRegions));
    // The stored text is a good list of regions, but these have no id and so do not build as
    // servers.
    EXPECT_EQ(serversFromCache(store), std::nullopt);

    // Callers can tell a saved list with nothing in it from no saved list, which is std::nullopt.
    store.setString(kRegionsCacheKey, "[]");
    EXPECT_EQ(regionsFromCache(store), QList<Region>()) << "an empty list is a list";
    // The key still holds "[]", yet a store that cannot be reached gives an absent list, not an
    // empty one or an exception.
    store.setUnavailable(true);
    EXPECT_EQ(regionsFromCache(store), std::nullopt);
}

TEST(CachedUser, CompactTextInFixedOrder)
{
    const User user = User().copyWith(
        {.id = "u-1", .email = "ann@example.org", .name = "Ann", .role = "user", .isVerified = true});
    // Compared as text, so the order of keys counts. A QJsonObject sorts its keys and would put
    // email before id, so writing the user through one would break this.
    EXPECT_EQ(
        cachedUserJson(user).toStdString(),
        R"({"id":"u-1","email":"ann@example.org","name":"Ann","role":"user","is_verified":true,"totp_enabled":false})");
}

TEST(CachedUser, EscapedNamesSurviveTheRoundTrip)
{
    // Covers quotes, backslashes, control characters, characters outside the 16-bit range and the
    // U+2028 line separator. The last name is a null QString, which compares equal to an empty
    // one.
    const QString names[] = {
        QString::fromUtf8("Ann \"the \\ boss\"\nИванова"),
        QString::fromUtf8("tab\there\rcr\bbs\fff\x01\x1f end"),
        QString::fromUtf8("emoji \xF0\x9F\x98\x80 / and \xE2\x80\xA8"),
        // Surrogates without their partner, as a "\ud800" escape in an answer gives them.
        QString(QChar(0xD800)) + "a" + QChar(0xDC00),
        QString(),
    };
    for (const QString &name : names) {
        const User user
            = User().copyWith({.id = "u\"1", .email = "a\\b@example.org", .name = name, .totpEnabled = true});
        // A lone surrogate has no UTF-8 form, so the second check below can only hold if the
        // cached text carries it as an ASCII escape.
        const QString cached = cachedUserJson(user);
        EXPECT_EQ(userFromCachedJson(cached), user) << cached.toStdString();
        // Through the stores' UTF-8 as well.
        EXPECT_EQ(userFromCachedJson(QString::fromUtf8(cached.toUtf8())), user);
    }

    const User cyrillic
        = User().copyWith({.id = "1", .email = "e", .name = QString::fromUtf8("Пётр \"П\"\n")});
    EXPECT_EQ(cachedUserJson(cyrillic).toUtf8(),
              QByteArray(R"({"id":"1","email":"e","name":"Пётр \"П\"\n","role":"user",)"
                         R"("is_verified":false,"totp_enabled":false})"))
        << "non-ASCII stays as it is, the quote and the line break are escaped";
    EXPECT_TRUE(
        cachedUserJson(User().copyWith({.name = QString(QChar(0x01))})).contains("\"name\":\"\\u0001\""));
}

TEST(CachedUser, UnreadableTextIsAbsent)
{
    // The last two are objects that come close: one lacks the required name, the other has a text
    // where is_verified needs a boolean.
    for (const char *text : {"", "not json", "[]", "\"text\"", "{}", R"({"id":"1","email":"e"})",
                             R"({"id":"1","email":"e","name":"n","is_verified":"yes"})"})
        EXPECT_EQ(userFromCachedJson(QString::fromUtf8(text)), std::nullopt) << text;
}
