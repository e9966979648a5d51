/*
 * Checks how WgCredentials reads and writes JSON: round trips, defaults, rejected input and number
 * conversion. Most tests start from the smallest accepted object, alter a key or two and pass the
 * result to fromJson. A rejected read is expected to throw ModelError, whose key and text are then
 * compared. The tests share no state, since the helpers build a new object on each call.
 */
#include "models/model_error.h"
#include "models/wg_credentials.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

// These three keys have no default, so removing one or setting it to null makes the read fail.
QJsonObject requiredOnly()
{
    return QJsonObject {
        {"server_pubkey", "SojSlrLtaxgBUxz7bzUt+DRIAHwMDPcrFpght/66l6Q="},
        {"endpoint", "203.0.113.7:51820"},
        {"client_ip", "10.66.0.12/32"},
    };
}

// Takes the object by value, so the caller's copy stays unchanged; insert replaces a key that is
// already there.
QJsonObject with(QJsonObject json, const QString &key, const QJsonValue &value)
{
    json.insert(key, value);
    return json;
}

// The JSON key of a failed read, or "" when the read succeeded.
QString failingKey(const QJsonObject &json)
{
    // Only ModelError is caught; another exception type would escape and fail the test. An empty
    // result is unambiguous because no expected key is empty.
    try {
        WgCredentials::fromJson(json);
        return {};
    } catch (const ModelError &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(error.key())) << error.what();
        return error.key();
    }
}

} // namespace

TEST(WgCredentials, JsonRoundTripKeepsEveryFieldWithIntegersAndLargeHeaders)
{
    // Every field differs from its default, so one dropped on the way would break the equality
    // below. h2 to h4 exceed 2147483647 and would not survive a signed 32-bit int.
    const WgCredentials credentials = WgCredentials().copyWith({
        .protocol = "awg",
        .serverPubkey = "SojSlrLtaxgBUxz7bzUt+DRIAHwMDPcrFpght/66l6Q=",
        .endpoint = "node.example.net:443",
        .clientIp = "10.66.0.12/32",
        .dns = "10.66.0.1",
        .jc = 6,
        .jmin = -50,
        .jmax = 1000,
        .s1 = 15,
        .s2 = 68,
        .h1 = 5u,
        .h2 = 2147483648u,
        .h3 = 3000000001u,
        .h4 = 4294967295u,
        .nodeId = "node-7",
        .nodeName = "Frankfurt 2",
        .regionSlug = "de",
    });
    const QJsonObject json = credentials.toJson();
    // One key per field set above; a new serialised field must raise this count.
    EXPECT_EQ(json.size(), 17);
    EXPECT_EQ(WgCredentials::fromJson(json), credentials);

    // Through the text form, as in the credentials cache: numbers are plain integers.
    const QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Compact);
    // A large header written with an exponent or a fraction would still compare equal after
    // parsing, so the text itself is searched.
    for (const char *number : {"\"h2\":2147483648", "\"h4\":4294967295", "\"jmin\":-50", "\"jc\":6"})
        EXPECT_TRUE(text.contains(number)) << number << " in " << text.toStdString();
    EXPECT_EQ(WgCredentials::fromJson(QJsonDocument::fromJson(text).object()), credentials);
}

TEST(WgCredentials, MissingOrNullOptionalKeysTakeTheirDefaults)
{
    QJsonObject withNulls = requiredOnly();
    for (const char *key : {"protocol", "dns", "jc", "jmin", "jmax", "s1", "s2", "h1", "h2", "h3", "h4",
                            "node_id", "node_name", "region_slug"})
        withNulls.insert(key, QJsonValue::Null);

    for (const QJsonObject &json : {requiredOnly(), withNulls}) {
        const WgCredentials c = WgCredentials::fromJson(json);
        EXPECT_EQ(c.protocol(), "wireguard");
        EXPECT_EQ(c.endpoint(), "203.0.113.7:51820");
        EXPECT_EQ(c.dns(), "1.1.1.1");
        EXPECT_EQ(c.jc(), 0);
        EXPECT_EQ(c.jmin(), 0);
        EXPECT_EQ(c.jmax(), 0);
        EXPECT_EQ(c.s1(), 0);
        EXPECT_EQ(c.s2(), 0);
        EXPECT_EQ(c.h1(), 1u);
        EXPECT_EQ(c.h2(), 2u);
        EXPECT_EQ(c.h3(), 3u);
        EXPECT_EQ(c.h4(), 4u);
        EXPECT_EQ(c.nodeId(), "");
        EXPECT_EQ(c.nodeName(), "");
        EXPECT_EQ(c.regionSlug(), "");
    }
}

TEST(WgCredentials, MalformedAnswersFailNamingTheKey)
{
    QJsonObject noEndpoint = requiredOnly();
    noEndpoint.remove("endpoint");
    struct Case {
        const char *what;
        QJsonObject json;
        QString key;
    };
    // The empty object lacks three keys, yet server_pubkey must be the one reported, which fixes
    // the order of checks. 4294967296 is one past the 32-bit maximum. 3e9 would fit a header but
    // exceeds the int limit of 2147483647. The valid row shows that failingKey can return an empty
    // key.
    const Case cases[] = {
        {"empty object", QJsonObject(), "server_pubkey"},
        {"endpoint missing", noEndpoint, "endpoint"},
        {"client_ip null", with(requiredOnly(), "client_ip", QJsonValue::Null), "client_ip"},
        {"key as number", with(requiredOnly(), "server_pubkey", 5), "server_pubkey"},
        {"optional text as bool", with(requiredOnly(), "node_id", true), "node_id"},
        {"dns as array", with(requiredOnly(), "dns", QJsonArray {"1.1.1.1"}), "dns"},
        {"number as text", with(requiredOnly(), "jc", "4"), "jc"},
        {"header as object", with(requiredOnly(), "h3", QJsonObject()), "h3"},
        {"header above 32 bits", with(requiredOnly(), "h1", 4294967296.0), "h1"},
        {"negative header", with(requiredOnly(), "h2", -1), "h2"},
        {"number beyond int", with(requiredOnly(), "s2", 3e9), "s2"},
        {"valid", requiredOnly(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failingKey(c.json), c.key);
    }
}

TEST(WgCredentials, RealsAreTruncatedTowardZero)
{
    QJsonObject json = requiredOnly();
    json.insert("jc", 4.9);
    json.insert("jmin", -3.7);
    json.insert("s1", 0.99);
    // The range applies after truncation: 4294967295.5 is above the maximum but becomes
    // 4294967295, and -0.5 becomes 0, whereas -1 is rejected.
    json.insert("h1", 4294967295.5);
    json.insert("h2", -0.5);
    const WgCredentials c = WgCredentials::fromJson(json);
    EXPECT_EQ(c.jc(), 4);
    EXPECT_EQ(c.jmin(), -3);
    EXPECT_EQ(c.s1(), 0);
    EXPECT_EQ(c.h1(), 4294967295u);
    EXPECT_EQ(c.h2(), 0u);
}

TEST(WgCredentials, ErrorTextNamesTheKeyButNotTheValue)
{
    try {
        WgCredentials::fromJson(with(requiredOnly(), "endpoint", QJsonArray {"SECRETMARKER"}));
        // Without this, a read that throws nothing would let the test pass.
        ADD_FAILURE() << "accepted";
    } catch (const ModelError &error) {
        EXPECT_STREQ(error.what(), "Malformed credentials: \"endpoint\" has the wrong type");
    }
}
