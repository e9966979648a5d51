/*
 * Checks the records built from the backend's JSON: servers, regions, users and version
 * information. Small builders give a valid object for each, and a table then changes one key at a
 * time and compares the key named by the error, if there is one. Further tests cover defaults,
 * normalised values and the way back through toJson. The rest checks the lookup that prefers a
 * local copy to the live list, and the comparison of version numbers.
 */
#include "models/model_error.h"
#include "models/record_lookup.h"
#include "models/region.h"
#include "models/server.h"
#include "models/user.h"
#include "models/version_info.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace talvik;

namespace {

// This and the three builders below hold only required keys, so each object reads as it stands and
// a failure comes from what a test changed. The country codes are in lower case to make the
// upper-casing visible.
QJsonObject serverJson()
{
    return QJsonObject {
        {"id", "node-1"}, {"name", "Frankfurt 1"}, {"city", "Frankfurt"}, {"country_code", "de"}};
}

QJsonObject regionJson()
{
    return QJsonObject {{"slug", "de"}, {"display_name", "Germany"}, {"country_code", "de"}};
}

QJsonObject userJson()
{
    return QJsonObject {{"id", "u-1"}, {"email", "ann@example.org"}, {"name", "Ann"}};
}

// The record does not keep download_url, but reading fails without it.
QJsonObject versionJson()
{
    return QJsonObject {{"latest", "1.4.2"}, {"download_url", "https://example.org/setup.exe"}};
}

// The key named by the ModelError that reading `json` raises, or "" when it reads.
template<class Record> QString failingKey(const QJsonObject &json)
{
    try {
        // The record is dropped, as only whether reading throws matters here.
        Record::fromJson(json);
        return {};
    } catch (const ModelError &error) {
        // Runs for each error raised: the message has to contain the key as well, so that the text
        // alone tells which value was wrong.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(error.key())) << error.what();
        return error.key();
    }
}

// Marks a key to be removed instead of set.
const QJsonValue kRemove(QJsonValue::Undefined);

// One changed key and what reading must make of it. The two functions hide the record type, so
// servers, regions, users and versions can share one table and one loop.
struct MalformedCase {
    const char *record;
    // Called anew for each case, so a change made for one never reaches the next.
    std::function<QJsonObject()> base;
    std::function<QString(const QJsonObject &)> read;
    QString key;
    // Put in place of the key's value; kRemove takes the key out.
    QJsonValue value;
    // When true, the error must name this same key; when false, reading must succeed.
    bool fails;
};

} // namespace

TEST(Records, RequiredOptionalAndTypeRulesPerKey)
{
    // This and the next three lambdas fill in the parts that are the same for each row of one
    // record type.
    const auto server = [](const char *key, QJsonValue value, bool fails) {
        return MalformedCase {"server", serverJson, failingKey<Server>, key, value, fails};
    };
    const auto region = [](const char *key, QJsonValue value, bool fails) {
        return MalformedCase {"region", regionJson, failingKey<Region>, key, value, fails};
    };
    const auto user = [](const char *key, QJsonValue value, bool fails) {
        return MalformedCase {"user", userJson, failingKey<User>, key, value, fails};
    };
    const auto version = [](const char *key, QJsonValue value, bool fails) {
        return MalformedCase {"version", versionJson, failingKey<VersionInfo>, key, value, fails};
    };
    // A key that is present and holds null, as opposed to kRemove, where the key is missing. Both
    // fail for a required key.
    const QJsonValue null(QJsonValue::Null);

    // For example, server("endpoint", 443, true) puts a number where a text belongs, so the error
    // has to name "endpoint". The next row puts null there, and the server reads without an error.
    const MalformedCase cases[] = {
        // Required texts: missing, null and another type all fail.
        server("id", kRemove, true),
        server("name", null, true),
        server("city", 5, true),
        server("country_code", true, true),
        region("slug", kRemove, true),
        region("display_name", null, true),
        region("country_code", QJsonArray {"de"}, true),
        user("id", kRemove, true),
        user("email", null, true),
        user("name", 1, true),
        version("latest", kRemove, true),
        version("latest", 1.4, true),
        // download_url is not kept but must be there as a text.
        version("download_url", kRemove, true),
        version("download_url", null, true),
        version("download_url", 5, true),
        // Optional values of another type fail; null is the default.
        server("endpoint", 443, true),
        server("endpoint", null, false),
        region("nodes_total", "3", true),
        region("nodes_online", true, true),
        region("is_favourite", "true", true),
        region("is_available", 1, true),
        region("ping_host", 5, true),
        region("cities", QJsonArray {}, true),
        region("is_available", null, false),
        region("nodes_total", null, false),
        user("role", 1, true),
        user("role", null, false),
        user("is_verified", "yes", true),
        user("totp_enabled", 0, true),
        version("direct_url", 5, true),
        version("direct_url", null, false),
        version("sha256", 5, true),
        version("sha256", null, false),
        version("required", "true", true),
        // A count beyond int cannot be kept.
        region("nodes_total", 1e12, true),
        region("nodes_online", -1e12, true),
        // Keys that are not kept still need their type when present.
        server("wg_pubkey", 1, true),
        server("wg_pubkey", null, false),
        server("cpu_percent", "12", true),
        server("cpu_percent", 12.5, false),
        server("ram_percent", QJsonObject {}, true),
        server("connected_peers", 1.5, true),
        server("connected_peers", "3", true),
        server("connected_peers", 3, false),
        server("protocols", "wireguard", true),
        server("protocols", QJsonArray {"wireguard", "awg"}, false),
        region("sort_order", "1", true),
        region("avg_load_percent", QJsonObject {}, true),
        region("avg_load_percent", 42.5, false),
        user("avatar_url", 5, true),
        user("avatar_url", "https://example.org/a.png", false),
        // Unknown keys are ignored whatever they hold.
        server("extra", QJsonObject {}, false),
    };
    for (const MalformedCase &c : cases) {
        QJsonObject json = c.base();
        // An undefined value is no JSON value that could be stored, so it serves as the mark for
        // removal.
        if (c.value.isUndefined())
            json.remove(c.key);
        else
            json.insert(c.key, c.value);
        // Comparing the key, not just whether reading failed, also catches a failure over some
        // other key, such as a builder that no longer gives a valid object.
        EXPECT_EQ(c.read(json), c.fails ? c.key : QString()) << c.record << "." << c.key.toStdString();
    }
}

TEST(Server, ReadsFieldsUpperCasesCountryAndTakesEndpointBeforeIpAddress)
{
    const QJsonValue null(QJsonValue::Null);
    // An endpoint or address of kRemove leaves the key out, and an expected std::nullopt means the
    // server has no endpoint.
    struct Case {
        QJsonValue endpoint;
        QJsonValue ipAddress;
        std::optional<QString> expected;
    } cases[] = {
        {"de1.example.net:51820", kRemove, "de1.example.net:51820"},
        {kRemove, "203.0.113.7", "203.0.113.7"},
        {"de1.example.net:51820", "203.0.113.7", "de1.example.net:51820"},
        {null, "203.0.113.7", "203.0.113.7"},
        {kRemove, kRemove, std::nullopt},
        {null, null, std::nullopt},
        // ip_address is not looked at when endpoint has a value.
        {"de1.example.net:51820", 7, "de1.example.net:51820"},
        {"", "203.0.113.7", ""},
    };
    for (const Case &c : cases) {
        QJsonObject json = serverJson();
        // serverJson has neither key, so skipping the insertion leaves the key missing, which is a
        // different case from null.
        if (!c.endpoint.isUndefined())
            json.insert("endpoint", c.endpoint);
        if (!c.ipAddress.isUndefined())
            json.insert("ip_address", c.ipAddress);
        const Server server = Server::fromJson(json);
        EXPECT_EQ(server.endpoint(), c.expected) << QJsonDocument(json).toJson().toStdString();
        // hasEndpoint has to agree with the optional in each case, whichever key the value came
        // from.
        EXPECT_EQ(server.hasEndpoint(), c.expected.has_value());
    }

    const Server server = Server::fromJson(serverJson());
    EXPECT_EQ(server.id(), "node-1");
    EXPECT_EQ(server.name(), "Frankfurt 1");
    EXPECT_EQ(server.city(), "Frankfurt");
    // The JSON has "de"; the code is turned into upper case while reading.
    EXPECT_EQ(server.countryCode(), "DE");
}

TEST(Region, DefaultsUpperCasedCountryAndCountsCutTowardZero)
{
    // Only the required keys are given, so the counts, flags and texts checked below are the
    // defaults.
    const Region bare = Region::fromJson(regionJson());
    EXPECT_EQ(bare.countryCode(), "DE");
    EXPECT_EQ(bare.nodesTotal(), 0);
    EXPECT_EQ(bare.nodesOnline(), 0);
    EXPECT_FALSE(bare.isFavourite());
    EXPECT_FALSE(bare.isAvailable()) << "a region that does not say has no server available";
    EXPECT_EQ(bare.pingHost(), "");
    EXPECT_EQ(bare.cities(), "");

    QJsonObject json = regionJson();
    // Fractions are cut, not rounded: 7.9 becomes 7, and -2.7 becomes -2, where rounding down
    // would give -3. A negative count is kept and not raised to zero.
    json.insert("nodes_total", 7.9);
    json.insert("nodes_online", -2.7);
    json.insert("is_favourite", true);
    json.insert("is_available", true);
    json.insert("ping_host", "de.example.net:8443");
    json.insert("cities", "Berlin, Frankfurt");
    // Mixed case, so that a code which is already partly upper case is covered too.
    json.insert("country_code", "dE");
    const Region region = Region::fromJson(json);
    EXPECT_EQ(region.nodesTotal(), 7);
    EXPECT_EQ(region.nodesOnline(), -2);
    EXPECT_TRUE(region.isFavourite());
    EXPECT_TRUE(region.isAvailable());
    EXPECT_EQ(region.pingHost(), "de.example.net:8443");
    EXPECT_EQ(region.cities(), "Berlin, Frankfurt");
    EXPECT_EQ(region.countryCode(), "DE");
}

TEST(Records, UserAndVersionDefaults)
{
    // The role falls back to "user" and both flags to false, so a user whose data leaves them out
    // gets neither a special role nor a verified state.
    const User user = User::fromJson(userJson());
    EXPECT_EQ(user.role(), "user");
    EXPECT_FALSE(user.isVerified());
    EXPECT_FALSE(user.totpEnabled());

    const VersionInfo version = VersionInfo::fromJson(versionJson());
    EXPECT_EQ(version.latest(), "1.4.2");
    // One missing value seen through two accessors: std::nullopt here, an empty text from
    // directUrlOrEmpty.
    EXPECT_EQ(version.directUrl(), std::nullopt);
    EXPECT_EQ(version.directUrlOrEmpty(), "");
    EXPECT_FALSE(version.required());
    EXPECT_EQ(version.sha256(), std::nullopt);
}

TEST(Records, ToJsonReadsBackToTheSameRecord)
{
    // The country is upper case from the start. Reading upper-cases it, so a lower-case code could
    // make the comparison fail over the case alone.
    const Server server("node-1", "Frankfurt 1", "Frankfurt", "DE", "203.0.113.7:51820");
    EXPECT_EQ(Server::fromJson(server.toJson()), server);
    // Removing the endpoint has a flag of its own in copyWith, as a field left out of the braces
    // does not ask for a change.
    const Server noEndpoint = server.copyWith({.clearEndpoint = true});
    // A missing endpoint is left out of the JSON altogether, not written as null.
    EXPECT_FALSE(noEndpoint.toJson().contains("endpoint"));
    EXPECT_EQ(Server::fromJson(noEndpoint.toJson()), noEndpoint);

    // Each optional field differs from its default, so a key that toJson forgot would come back as
    // the default and break the equality. The two counts differ as well, which would reveal a
    // swap.
    const Region region = Region().copyWith({.slug = "nl",
                                             .displayName = "Netherlands",
                                             .countryCode = "NL",
                                             .nodesTotal = 4,
                                             .nodesOnline = 3,
                                             .isFavourite = true,
                                             .isAvailable = true,
                                             .pingHost = "nl.example.net",
                                             .cities = "Amsterdam"});
    EXPECT_EQ(Region::fromJson(region.toJson()), region);

    // Role and flags are again away from their defaults, for the same reason.
    const User user = User().copyWith({.id = "u-2",
                                       .email = "b@example.org",
                                       .name = "Bo",
                                       .role = "admin",
                                       .isVerified = true,
                                       .totpEnabled = true});
    EXPECT_EQ(User::fromJson(user.toJson()), user);

    // Reading demands a download_url that the record does not keep, so toJson has to write a text
    // for it or none of these would read back. The three cover a direct address, no optional
    // value, and a checksum of 64 characters.
    for (const VersionInfo &version : {VersionInfo("2.0.1", "https://example.org/Setup.exe", true),
                                       VersionInfo("2.0.1", std::nullopt, false),
                                       VersionInfo("2.0.1", std::nullopt, false, QString(64, QLatin1Char('e')))})
        EXPECT_EQ(VersionInfo::fromJson(version.toJson()), version);
}

// A name the local copy knows is taken from it without asking for the live
// list; any other name is looked up in the live list, and a live list that
// cannot be had finds nothing.
TEST(Records, LookupTakesTheLocalCopyFirstAndAsksTheLiveListOnlyWhenItLacksTheName)
{
    const auto region = [](const char *slug, const char *name) {
        QJsonObject json = regionJson();
        json["slug"] = slug;
        json["display_name"] = name;
        return Region::fromJson(json);
    };
    // "de" is in both lists under different names, so the display name found tells which list the
    // answer came from.
    const QList<Region> local {region("de", "Germany (copy)"), region("nl", "Netherlands")};
    const QList<Region> live {region("de", "Germany"), region("fi", "Finland")};
    struct Case {
        const char *what;
        // std::nullopt means there is no local copy yet, as opposed to a copy that lacks the name.
        std::optional<QList<Region>> local;
        const char *wanted;
        bool liveFails;
        const char *found; // display name, or nullptr for nothing
        // Whether the live list had to be fetched; a name found in the copy must not cause a
        // request, even when the backend is up.
        bool liveAsked;
        // Set where the copy cannot answer and the live list fails as well. The exception then
        // reaches the caller instead of an empty result.
        bool liveFailurePassedOn = false;
    };
    // In the second row the backend is down, but "nl" is in the copy, so the lookup succeeds
    // without noticing.
    const Case cases[] = {
        {"known to the copy", local, "de", false, "Germany (copy)", false},
        {"known to the copy, backend down", local, "nl", true, "Netherlands", false},
        {"only in the live list", local, "fi", false, "Finland", true},
        {"no copy yet", std::nullopt, "de", false, "Germany", true},
        {"in neither", local, "se", false, nullptr, true},
        {"not in the copy, backend down", local, "fi", true, nullptr, true, true},
        {"no copy yet, backend down", std::nullopt, "de", true, nullptr, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool liveAsked = false;
        const auto fetchLive = [&] {
            // Noted before the possible throw, so a failed attempt counts as asking too.
            liveAsked = true;
            if (c.liveFails)
                throw std::runtime_error("connection refused");
            return live;
        };
        // Wrapped in a lambda so that the throwing and the ordinary rows make the same call.
        // &Region::slug tells the lookup which text of a record to compare with the wanted name.
        const auto find = [&] {
            return findRecordLocalFirst(c.local, &Region::slug, QString::fromLatin1(c.wanted), fetchLive);
        };
        // An exception leaves no record to look at, so such a row ends here.
        if (c.liveFailurePassedOn) {
            EXPECT_THROW(find(), std::runtime_error);
            continue;
        }
        const std::optional<Region> found = find();
        EXPECT_EQ(liveAsked, c.liveAsked);
        // A name that neither list has gives an empty optional and no exception, as in the "in
        // neither" row.
        ASSERT_EQ(found.has_value(), c.found != nullptr);
        if (found) {
            EXPECT_EQ(found->displayName(), QString::fromLatin1(c.found));
        }
    }
}

TEST(VersionInfo, ComparesThreeNumbersAfterDroppingEverythingButDigitsAndDots)
{
    // latest is the version on offer and app the one running; newer is whether an update should be
    // reported.
    struct Case {
        const char *latest;
        const char *app;
        bool newer;
    } cases[] = {
        {"1.10.0", "1.9.9", true}, // numbers, not texts
        {"2.0", "2.0.0", false},
        {"1.2.3.9", "1.2.3", false}, // the fourth number is ignored
        {"release-1.3.0", "1.2.9", true},
        {"1.2.3", "1.2.4", false}, // a rollback is not offered
        {"1.2.3", "1.3.0", false},
        {"1.2.3", "1.2.3", false},
        {"1.2.3-rc1", "1.2.30", true}, // reads as 1, 2, 31
        {"2", "1.99.99", true},
        {"", "0.0.1", false},
        {"0.0.1", "", true},
    };
    // The first number that differs decides, so "2" beats "1.99.99" although its missing numbers
    // count as 0. Equal versions are not newer.
    for (const Case &c : cases)
        EXPECT_EQ(VersionInfo(c.latest, std::nullopt, false).isNewerThan(c.app), c.newer)
            << c.latest << " vs " << c.app;

    using Parts = std::array<qint64, 3>;
    // Only the dash and the letters are dropped, so the 3 and the 1 on either side of them join
    // into 31.
    EXPECT_EQ(VersionInfo::parts("1.2.3-rc1"), (Parts {1, 2, 31}));
    // Nothing stands between the two dots, and that place counts as 0 instead of being skipped, so
    // the 2 stays third.
    EXPECT_EQ(VersionInfo::parts("v1..2"), (Parts {1, 0, 2}));
    // The second character is an Arabic-Indic digit. It is dropped like a letter, which leaves 1;
    // taken as a digit it would give 13.
    EXPECT_EQ(VersionInfo::parts("1٣.2.3"), (Parts {1, 2, 3})) << "only ASCII digits count";
    // The 20 digits exceed the largest qint64, which has 19. Only that number becomes 0; the 1
    // after the dot is still read.
    EXPECT_EQ(VersionInfo::parts("99999999999999999999.1"), (Parts {0, 1, 0})) << "too large for 64 bits";
}
