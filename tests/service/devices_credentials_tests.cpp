// Devices, the region and node catalogue, favourites and credentials.

#include "service_harness.h"

#include <set>

using namespace talvik::service;
using namespace talvik::service::testing;

namespace {

// Checks what a signed-in account can do with devices, regions, nodes and credentials. The fixture
// signs alice in with a device before each test, so she starts with one of her three devices and
// the first client address, .2, in use. Tests add bob when a second account matters, and his
// sign-in takes a device and an address too, so the order of sign-ins decides which addresses are
// handed out. What the nodes were told is read back from s.provisioner.
class AccountTest : public ::testing::Test {
protected:
    // Takes the token and the key apart, so that a test can offer one account's key under another
    // account's session.
    ApiResponse addDevice(const QString &token, const QString &key)
    {
        return s.send("POST", "/v1/devices",
                      {{"name", "WINDOWS Device"}, {"platform", "windows"}, {"wg_pubkey", key}}, token);
    }
    // Asks with the device and session of the same person; the query text is appended as it
    // stands, so cases can leave out, combine or misspell parameters. Tests that mix two people,
    // or send no device, call s.send() themselves.
    ApiResponse credentials(const SignedIn &who, const std::string &query)
    {
        return s.send("GET", "/v1/credentials?device_id=" + who.deviceId.toStdString() + "&" + query, {},
                      who.accessToken);
    }

    // Must stay above alice: members are initialised in the order they are declared, and her
    // initialiser calls s.signIn().
    ServiceHarness s;
    SignedIn alice = s.signIn("alice@b.test");
};

TEST_F(AccountTest, DevicesGetDistinctAddressesAndKeysMustBeUnique)
{
    const auto added = addDevice(alice.accessToken, newDeviceKey());
    ASSERT_EQ(added.status, 201) << added.bodyText();
    const QJsonObject device = added.object().value("device").toObject();
    EXPECT_TRUE(device.value("id").toString().startsWith("dev_"));
    // The subnet is 10.70.0.0/29: .1 belongs to the nodes, sign-in took .2.
    EXPECT_EQ(device.value("client_ip").toString(), "10.70.0.3/32");

    // The key of a device of this account, and of another account.
    EXPECT_EQ(addDevice(alice.accessToken, alice.deviceKey).status, 409);
    const SignedIn bob = s.signIn("bob@b.test");
    // Refused although the key belongs to somebody else's account: keys are unique across the
    // service, not just within an account.
    const auto foreign = addDevice(alice.accessToken, bob.deviceKey);
    EXPECT_EQ(foreign.status, 409);
    EXPECT_EQ(errorCode(foreign), "device_key_in_use");
}

// Base64 leaves two spare bits in the last character of a 32-byte key, so a
// key in use can be spelled another way: it is still the same key.
TEST_F(AccountTest, AnotherSpellingOfAKeyInUseIsTheSameKey)
{
    const QString key = alice.deviceKey;
    // In the order of the Base64 values, so that indexOf() gives a character's 6-bit value and
    // at() turns a value back into a character.
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    QString respelled = key;
    // Character 42 is the last one before the padding. Flipping its lowest bit touches only a
    // spare bit: an "o" has the value 40, 40 ^ 1 is 41, and that is "p".
    respelled[42] = alphabet.at(alphabet.indexOf(key.at(42)) ^ 1);
    // These two checks guard the test itself: the text must differ while the decoded bytes stay
    // equal, or the 409 below would prove nothing.
    ASSERT_NE(respelled, key);
    ASSERT_EQ(QByteArray::fromBase64(respelled.toLatin1()), QByteArray::fromBase64(key.toLatin1()));

    const auto again = addDevice(alice.accessToken, respelled);
    EXPECT_EQ(again.status, 409) << again.bodyText();
    EXPECT_EQ(errorCode(again), "device_key_in_use");

    // A new key in an unusual spelling is kept in the usual one.
    const QString fresh = newDeviceKey();
    QString freshRespelled = fresh;
    // The same respelling, this time on a key the service has not seen, so it is accepted and the
    // stored form can be examined.
    freshRespelled[42] = alphabet.at(alphabet.indexOf(fresh.at(42)) ^ 1);
    const auto added = addDevice(alice.accessToken, freshRespelled);
    ASSERT_EQ(added.status, 201) << added.bodyText();
    // The answer carries the usual spelling and not the one that was sent.
    EXPECT_EQ(added.object().value("device").toObject().value("wg_pubkey").toString(), fresh);
    // Offers the usual spelling after the unusual one was registered, the reverse of the order
    // tried above.
    EXPECT_EQ(addDevice(alice.accessToken, fresh).status, 409);
}

TEST_F(AccountTest, DeviceLimitAndAddressPoolAreEnforced)
{
    // Limit 3 per account; alice has one already.
    EXPECT_EQ(addDevice(alice.accessToken, newDeviceKey()).status, 201);
    // Alice's third device, which is still allowed; she now holds .2, .3 and .4.
    EXPECT_EQ(addDevice(alice.accessToken, newDeviceKey()).status, 201);
    const auto limited = addDevice(alice.accessToken, newDeviceKey());
    // The account's own limit answers 403, while the shared pool running dry, further down,
    // answers 503.
    EXPECT_EQ(limited.status, 403);
    EXPECT_EQ(errorCode(limited), "device_limit");

    // The /29 holds five device addresses (.2 to .6); bob fills it.
    const SignedIn bob = s.signIn("bob@b.test");
    // Bob's sign-in took .5 and this device takes .6, the last free address: three for alice and
    // two for bob make five.
    EXPECT_EQ(addDevice(bob.accessToken, newDeviceKey()).status, 201);
    // Bob has two devices of his three, so the account limit cannot be what refuses him; only the
    // pool is full.
    const auto full = addDevice(bob.accessToken, newDeviceKey());
    EXPECT_EQ(full.status, 503);
    EXPECT_EQ(errorCode(full), "address_pool_exhausted");

    // Deleting a device gives its address back.
    ASSERT_EQ(s.send("DELETE", "/v1/devices/" + bob.deviceId.toStdString(), {}, bob.accessToken).status, 200);
    // Can succeed only with the address just given back, because the other four are still taken.
    const auto reused = addDevice(bob.accessToken, newDeviceKey());
    ASSERT_EQ(reused.status, 201);
}

TEST_F(AccountTest, DeletedOrForeignDeviceIsUnknown)
{
    const SignedIn bob = s.signIn("bob@b.test");
    // Another account's device can be neither deleted nor used.
    const auto foreignDelete
        = s.send("DELETE", "/v1/devices/" + bob.deviceId.toStdString(), {}, alice.accessToken);
    // The same 404 as for a device that has been deleted, so the answer does not tell alice that
    // the device exists under another account.
    EXPECT_EQ(foreignDelete.status, 404);
    const auto foreignCreds
        = s.send("GET", "/v1/credentials?device_id=" + bob.deviceId.toStdString() + "&region=de", {},
                 alice.accessToken);
    EXPECT_EQ(foreignCreds.status, 404);
    EXPECT_EQ(errorCode(foreignCreds), "device_not_found");

    // Fetching credentials is what makes de-1 know this key. Without this step the deletion would
    // have no peer to take off a node, and the check at the end would find nothing.
    ASSERT_EQ(credentials(alice, "node_id=de-1").status, 200);
    ASSERT_EQ(s.send("DELETE", "/v1/devices/" + alice.deviceId.toStdString(), {}, alice.accessToken).status,
              200);
    EXPECT_EQ(credentials(alice, "node_id=de-1").status, 404);
    // Deleting twice is not silently accepted: the second call finds no device.
    EXPECT_EQ(s.send("DELETE", "/v1/devices/" + alice.deviceId.toStdString(), {}, alice.accessToken).status,
              404);
    // The node forgets the peer with the device.
    ASSERT_EQ(s.provisioner.removed.size(), 1u);
    EXPECT_EQ(s.provisioner.removed[0].nodeId, "de-1");
    EXPECT_EQ(s.provisioner.removed[0].key, alice.deviceKey);
}

TEST_F(AccountTest, NodeCredentialsCarryTheNodesValuesAndTheDevicesAddress)
{
    const auto r = credentials(alice, "node_id=de-1&protocol=amneziawg");
    ASSERT_EQ(r.status, 200) << r.bodyText();
    const QJsonObject c = r.object();
    EXPECT_EQ(c.value("protocol").toString(), "amneziawg");
    EXPECT_EQ(c.value("server_pubkey").toString(), "WkGlFUI9r2ntEeRRrUK7JjIIOsL93T8UQD3nD+E/k+o=");
    EXPECT_EQ(c.value("endpoint").toString(), "198.51.100.1:51820");
    // The client gets its address with the /32 suffix, while the provisioner, checked below, is
    // given the bare address.
    EXPECT_EQ(c.value("client_ip").toString(), "10.70.0.2/32");
    EXPECT_EQ(c.value("dns").toString(), "9.9.9.9");
    EXPECT_EQ(c.value("jc").toInt(), 4);
    EXPECT_EQ(c.value("jmin").toInt(), 40);
    EXPECT_EQ(c.value("jmax").toInt(), 70);
    EXPECT_EQ(c.value("s1").toInt(), 52);
    EXPECT_EQ(c.value("s2").toInt(), 46);
    EXPECT_EQ(c.value("h1").toInteger(), 1425639874);
    // 3902145688 is above 2147483647, the largest 32-bit int, so toInt() could not return it;
    // toInteger() reads 64 bits.
    EXPECT_EQ(c.value("h4").toInteger(), 3902145688LL);
    EXPECT_EQ(c.value("node_id").toString(), "de-1");
    EXPECT_EQ(c.value("node_name").toString(), "DE 1");
    EXPECT_EQ(c.value("region_slug").toString(), "de");

    // Answering with credentials also registers the device's key on the chosen node. This is
    // checked before the request for nl-1, so that exactly one entry is expected.
    ASSERT_EQ(s.provisioner.added.size(), 1u);
    EXPECT_EQ(s.provisioner.added[0].nodeId, "de-1");
    EXPECT_EQ(s.provisioner.added[0].key, alice.deviceKey);
    EXPECT_EQ(s.provisioner.added[0].clientIp, "10.70.0.2");

    // Plain WireGuard gets neutral obfuscation values; a node may set its DNS.
    const auto plain = credentials(alice, "node_id=nl-1&protocol=wireguard").object();
    EXPECT_EQ(plain.value("protocol").toString(), "wireguard");
    EXPECT_EQ(plain.value("jc").toInt(), 0);
    EXPECT_EQ(plain.value("h1").toInt(), 1);
    EXPECT_EQ(plain.value("h4").toInt(), 4);
    EXPECT_EQ(plain.value("dns").toString(), "10.70.0.1");
}

TEST_F(AccountTest, RegionCredentialsPickAnOnlineNodeAndHonourTheExclusion)
{
    // de-1 and de-2 are online, de-3 is not. Two devices spread over the two.
    const auto first = credentials(alice, "region=de&protocol=amneziawg").object();
    EXPECT_EQ(first.value("node_id").toString(), "de-1");
    const SignedIn bob = s.signIn("bob@b.test");
    // Bob's request is the same apart from the protocol, but de-1 now carries alice's device, so
    // he is sent to de-2.
    EXPECT_EQ(credentials(bob, "region=de").object().value("node_id").toString(), "de-2");

    // Failing over away from de-1 never lands on de-1 or the offline de-3.
    for (int i = 0; i < 5; ++i) {
        const auto r = credentials(alice, "region=de&protocol=amneziawg&exclude_node_id=de-1");
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(r.object().value("node_id").toString(), "de-2");
    }

    // With de-2 down as well, excluding de-1 leaves nothing.
    const auto down
        = s.send("POST", "/admin/nodes/de-2", {{"online", false}}, {}, {{"x-admin-token", "admin-secret"}});
    ASSERT_EQ(down.status, 200) << down.bodyText();
    const auto none = credentials(alice, "region=de&exclude_node_id=de-1");
    EXPECT_EQ(none.status, 503);
    EXPECT_EQ(errorCode(none), "no_node_available");
    // The same region without the exclusion is still served by de-1, so the 503 came from the
    // exclusion and not from a region that is down altogether.
    EXPECT_EQ(credentials(alice, "region=de").object().value("node_id").toString(), "de-1");
}

TEST_F(AccountTest, CredentialRequestsThatCannotBeServed)
{
    // The query added after device_id, with the status and error code it must give. Known places
    // that cannot serve now answer 503, while unknown names and bad combinations answer 400.
    struct Case {
        const char *query;
        int status;
        const char *code;
    } cases[] = {
        {"node_id=de-3", 503, "node_offline"},
        {"region=fi", 503, "no_node_available"},
        {"node_id=nope", 400, "node_unknown"},
        {"region=nope", 400, "region_unknown"},
        {"node_id=de-1&region=de", 400, "invalid_request"},
        {"protocol=amneziawg", 400, "invalid_request"},
        {"node_id=de-1&protocol=openvpn", 400, "protocol_unsupported"},
    };
    // Two rows belong together: naming both a node and a region is refused, and so is naming
    // neither. Exactly one of them is required.
    for (const Case &c : cases) {
        const auto r = credentials(alice, c.query);
        EXPECT_EQ(r.status, c.status) << c.query;
        EXPECT_EQ(errorCode(r), c.code) << c.query;
    }
    // Set after the loop so that it cannot affect the cases above. The node is valid and online
    // here, so the 502 stands for the failed registration on it.
    s.provisioner.failing = true;
    EXPECT_EQ(credentials(alice, "node_id=de-1").status, 502);
    // Sent by hand because credentials() always adds a device_id. The provisioner is still
    // failing, yet the answer is 400 and not 502, so the parameter is checked before a node is
    // contacted.
    EXPECT_EQ(s.send("GET", "/v1/credentials?node_id=de-1", {}, alice.accessToken).status, 400);
}

TEST_F(AccountTest, RegionsReflectNodesAndFavouritesPerAccount)
{
    // Sets the favourite first, so that the list below has something to show for alice.
    ASSERT_EQ(s.send("POST", "/v1/regions/nl/favourite", {}, alice.accessToken).status, 200);
    EXPECT_EQ(s.send("POST", "/v1/regions/xx/favourite", {}, alice.accessToken).status, 404);

    const auto r = s.send("GET", "/v1/regions", {}, alice.accessToken);
    ASSERT_EQ(r.status, 200);
    // This answer is an array at the top level, so it is read through body.array() and not through
    // object().
    const QJsonArray regions = r.body.array();
    ASSERT_EQ(regions.size(), 3);
    // Ordered by sort_order; country codes upper-case.
    const QJsonObject de = regions[0].toObject();
    EXPECT_EQ(de.value("slug").toString(), "de");
    EXPECT_EQ(de.value("country_code").toString(), "DE");
    // The offline de-3 counts in the total but not among the nodes online, which gives 3 and 2.
    EXPECT_EQ(de.value("nodes_total").toInt(), 3);
    EXPECT_EQ(de.value("nodes_online").toInt(), 2);
    EXPECT_TRUE(de.value("is_available").toBool());
    EXPECT_EQ(de.value("cities").toString(), "Berlin, Frankfurt, Munich");
    EXPECT_EQ(de.value("ping_host").toString(), "de.test:443");
    // Index 1 is nl, the region marked above.
    EXPECT_TRUE(regions[1].toObject().value("is_favourite").toBool());
    // A region stays in the list when no node can serve it; it is just marked as not available.
    EXPECT_FALSE(regions[2].toObject().value("is_available").toBool());

    // Favourites belong to the account.
    const SignedIn bob = s.signIn("bob@b.test");
    EXPECT_FALSE(s.send("GET", "/v1/regions", {}, bob.accessToken)
                     .body.array()[1]
                     .toObject()
                     .value("is_favourite")
                     .toBool());
    // Removing the mark is checked through a new listing, not just by the status of the DELETE.
    ASSERT_EQ(s.send("DELETE", "/v1/regions/nl/favourite", {}, alice.accessToken).status, 200);
    EXPECT_FALSE(s.send("GET", "/v1/regions", {}, alice.accessToken)
                     .body.array()[1]
                     .toObject()
                     .value("is_favourite")
                     .toBool());
}

TEST_F(AccountTest, ServersListEveryNodeWithItsEndpoint)
{
    // Puts one peer on de-2, which the connected_peers check below expects to see.
    ASSERT_EQ(credentials(alice, "node_id=de-2").status, 200);
    const auto r = s.send("GET", "/v1/servers", {}, alice.accessToken);
    ASSERT_EQ(r.status, 200);
    const QJsonArray servers = r.body.array();
    ASSERT_EQ(servers.size(), 5);
    const QJsonObject de2 = servers[1].toObject();
    EXPECT_EQ(de2.value("id").toString(), "de-2");
    EXPECT_EQ(de2.value("city").toString(), "Frankfurt");
    EXPECT_EQ(de2.value("country_code").toString(), "DE");
    EXPECT_EQ(de2.value("endpoint").toString(), "198.51.100.2:51820");
    EXPECT_EQ(de2.value("connected_peers").toInt(), 1);
    EXPECT_TRUE(de2.value("protocols").isArray());
}

// No token is sent in this test: version, endpoints and health must answer before anyone has
// signed in.
TEST(PublicOperations, VersionEndpointsAndHealth)
{
    ServiceHarness s;
    const auto version = s.send("GET", "/v1/version?platform=windows");
    ASSERT_EQ(version.status, 200);
    EXPECT_EQ(version.object().value("latest").toString(), "1.4.2");
    EXPECT_EQ(version.object().value("download_url").toString(), "https://dl.test/");
    EXPECT_TRUE(version.object().value("required").toBool());
    // A platform the service has no record of is a 404, while leaving the parameter out is a
    // malformed request, 400.
    EXPECT_EQ(s.send("GET", "/v1/version?platform=amiga").status, 404);
    EXPECT_EQ(s.send("GET", "/v1/version").status, 400);

    const auto endpoints = s.send("GET", "/v1/endpoints");
    // Compares whole arrays, so the order of the addresses counts as well as their text.
    EXPECT_EQ(endpoints.object().value("api").toArray(),
              QJsonArray({"https://api.talvik.test/v1", "https://127.0.0.1:9/v1"}));

    EXPECT_EQ(s.send("GET", "/health").status, 200);
    EXPECT_EQ(s.send("GET", "/v1/health").status, 200);
    // An unknown path gives 404, while a known path with an unsupported method, on the next line,
    // gives 405.
    EXPECT_EQ(s.send("GET", "/v1/nothing").status, 404);
    EXPECT_EQ(s.send("PUT", "/v1/version?platform=windows").status, 405);
}

// The installer's digest is part of the record only when it is configured.
TEST(PublicOperations, VersionCarriesTheInstallersDigestWhenConfigured)
{
    ServiceConfig config = sampleConfig();
    VersionConfig linuxRelease;
    linuxRelease.latest = QStringLiteral("1.4.2");
    linuxRelease.downloadUrl = QStringLiteral("https://dl.test/");
    // A SHA-256 digest is 32 bytes, hence 64 hexadecimal characters.
    linuxRelease.sha256 = QString(64, QLatin1Char('a'));
    // Has to be set before the harness is built from the configuration.
    config.versions[QStringLiteral("linux")] = linuxRelease;
    ServiceHarness s(config);
    const auto answer = s.send("GET", "/v1/version?platform=linux");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.object().value("sha256").toString(), QString(64, QLatin1Char('a')));
    // The Windows entry has no digest, so the key must be absent from the answer, not present with
    // an empty value.
    EXPECT_FALSE(s.send("GET", "/v1/version?platform=windows").object().contains("sha256"));

    QString error;
    // The raw string is closed and reopened around the digest so that 64 capital letters need not
    // be typed out. Capitals are accepted and stored in lower case, as the last check shows.
    const auto parsed = parseConfig(
        R"({"versions": {"linux": {"latest": "1.0", "download_url": "", "sha256": ")" + QByteArray(64, 'F') + R"("}}})",
        &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    EXPECT_EQ(parsed->versions.value("linux").sha256, QString(64, QLatin1Char('f')));
}

TEST(PublicOperations, IpEchoAnswersTheCallersAddress)
{
    ServiceHarness s;
    const auto answer = s.send("GET", "/ip?format=json");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.object().value("ip").toString(), "127.0.0.1");
    // The route exists only together with format=json; without it the path counts as unknown.
    EXPECT_EQ(s.send("GET", "/ip").status, 404);
    EXPECT_EQ(s.send("POST", "/ip?format=json").status, 405);
    // Outside /v1 only: the API itself has no such route.
    EXPECT_EQ(s.send("GET", "/v1/ip?format=json").status, 404);
}

} // namespace
