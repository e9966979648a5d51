/*
 * Exercises the list of base URLs the client may use: a default built from the deployment's host,
 * the built-in fallbacks, then entries from a server list kept in the preferences store. The
 * fixture gives each test a fresh in-memory store, and calling loaded() again over that store
 * plays the part of a later run. The tests load the list, switch the active URL and replace the
 * server's part, and the static helpers that parse and classify URLs, hosts and error texts are
 * checked without a store.
 */
#include "api/api_endpoints.h"
#include "platform/deployment_settings.h"
#include "platform/fake/memory_preferences_store.h"

#include <gtest/gtest.h>

using namespace talvik;

namespace {

const QString kDefault = "https://api.test.local/v1";
const QString kFallbackIp = "https://192.0.2.1/v1";
const QString kFallbackName = "https://fallback.test.local/v1";
const QString kServerA = "https://a.test.local/v1";
const QString kServerB = "https://198.51.100.2:8443/v1";

class ApiEndpointsTest : public ::testing::Test {
protected:
    ApiEndpointsTest()
    {
        m_deployment.apiHost = "api.test.local";
        // Spaces and an empty part, as a hand-written build setting may have them.
        m_deployment.fallbackUrls = " " + kFallbackIp + " ,, " + kFallbackName + ",";
    }

    // Each call builds a new object over the same store, so it knows only what an earlier one
    // persisted, not what that one held in memory.
    ApiEndpoints loaded()
    {
        ApiEndpoints endpoints(m_store, m_deployment);
        endpoints.load();
        return endpoints;
    }

    MemoryPreferencesStore m_store;
    DeploymentSettings m_deployment;
};

} // namespace

TEST_F(ApiEndpointsTest, BeforeLoadOnlyTheDefault)
{
    // Both keys are filled before construction, so the expectations below would fail if the
    // constructor already read the store or listed the fallbacks.
    m_store.setStringList(ApiEndpoints::kListKey, {kServerA});
    m_store.setString(ApiEndpoints::kActiveKey, kFallbackIp);
    ApiEndpoints endpoints(m_store, m_deployment);
    EXPECT_EQ(endpoints.defaultBaseUrl(), kDefault);
    EXPECT_EQ(endpoints.apiHost(), "api.test.local");
    EXPECT_EQ(endpoints.ordered(), QStringList {kDefault});
    EXPECT_EQ(endpoints.active(), kDefault);
    EXPECT_TRUE(endpoints.alternativesTo(kDefault).isEmpty());
    // Nothing to switch to yet.
    endpoints.markWorking(kFallbackIp);
    EXPECT_EQ(endpoints.active(), kDefault);
}

TEST_F(ApiEndpointsTest, LoadAppendsValidStoredEntriesOnceAndRestoresActive)
{
    // Of the ten stored entries five are invalid (plain http, no host, a fragment, a space in the
    // host, no URL at all), two repeat built-in URLs and the last repeats the first. That leaves
    // kServerA and kServerB, appended in stored order after the three built-in URLs.
    m_store.setStringList(ApiEndpoints::kListKey, {kServerA, "http://plain.test.local/v1", "https:///v1",
                                                   "https://x.test.local/v1#top", "https://bad host/v1",
                                                   "not a url", kDefault, kFallbackIp, kServerB, kServerA});
    m_store.setString(ApiEndpoints::kActiveKey, kServerB);
    ApiEndpoints endpoints = loaded();
    EXPECT_EQ(endpoints.urls(), (QStringList {kDefault, kFallbackIp, kFallbackName, kServerA, kServerB}));
    EXPECT_EQ(endpoints.active(), kServerB);
    // The active URL moves to the front and the others keep their list order. alternativesTo()
    // gives this same order without the URL passed in, so an unknown URL takes nothing out.
    EXPECT_EQ(endpoints.ordered(), (QStringList {kServerB, kDefault, kFallbackIp, kFallbackName, kServerA}));
    EXPECT_EQ(endpoints.alternativesTo(kDefault),
              (QStringList {kServerB, kFallbackIp, kFallbackName, kServerA}));
    EXPECT_EQ(endpoints.alternativesTo("https://unknown.test.local/v1"), endpoints.ordered());

    // Runs once: what is stored later is not read.
    m_store.setStringList(ApiEndpoints::kListKey, {"https://later.test.local/v1"});
    m_store.setString(ApiEndpoints::kActiveKey, kDefault);
    endpoints.load();
    EXPECT_EQ(endpoints.urls().size(), 5);
    EXPECT_EQ(endpoints.active(), kServerB);
}

TEST_F(ApiEndpointsTest, StaleOrMalformedStoredValuesLeaveTheBuiltInPart)
{
    const QStringList builtIn {kDefault, kFallbackIp, kFallbackName};
    struct Case {
        const char *what;
        QVariant list;
        QVariant active;
    } cases[] = {
        {"stale active", QStringList {kServerA}, "https://gone.test.local/v1"},
        {"active not a text", QStringList {}, 42},
        {"list of numbers", QVariantList {1, 2}, kServerA},
        {"list is a number", 7, kServerA},
        {"list of mixed values", QVariantList {kServerA, 3}, kServerA},
    };
    for (const Case &c : cases) {
        m_store.values().clear();
        // The values go in as raw QVariants, because the typed setters could not store a number
        // where a list or a text belongs.
        m_store.values().insert(ApiEndpoints::kListKey, c.list);
        m_store.values().insert(ApiEndpoints::kActiveKey, c.active);
        const ApiEndpoints endpoints = loaded();
        // Only the first three are compared, since the stale active case has a good list that adds
        // kServerA behind them. In the mixed case kServerA is also the stored active URL, yet the
        // default stays active: one element that is not a text discards the whole list.
        EXPECT_EQ(endpoints.urls().mid(0, 3), builtIn) << c.what;
        EXPECT_EQ(endpoints.active(), kDefault) << c.what;
    }

    m_store.setUnavailable(true);
    const ApiEndpoints endpoints = loaded();
    EXPECT_EQ(endpoints.urls(), builtIn);
    EXPECT_EQ(endpoints.active(), kDefault);
}

TEST_F(ApiEndpointsTest, MarkWorkingSwitchesOnlyToKnownUrlsAndPersists)
{
    ApiEndpoints endpoints = loaded();
    // Neither call changes anything: the first names a URL outside the list, the second the one
    // already active.
    endpoints.markWorking("https://unknown.test.local/v1");
    endpoints.markWorking(kDefault);
    EXPECT_EQ(endpoints.active(), kDefault);
    EXPECT_FALSE(m_store.values().contains(ApiEndpoints::kActiveKey)) << "nothing changed, nothing written";

    endpoints.markWorking(kFallbackIp);
    EXPECT_EQ(endpoints.active(), kFallbackIp);
    EXPECT_EQ(endpoints.ordered(), (QStringList {kFallbackIp, kDefault, kFallbackName}));
    EXPECT_EQ(loaded().active(), kFallbackIp) << "the next run starts with it";
}

TEST_F(ApiEndpointsTest, ServerListWithoutValidEntriesChangesNothing)
{
    m_store.setStringList(ApiEndpoints::kListKey, {kServerA});
    ApiEndpoints endpoints = loaded();
    endpoints.markWorking(kServerA);
    // The second list is not empty, but none of its entries is valid, so it must act like the
    // empty one. kServerA is listed, active and stored beforehand; accepting either list would
    // lose it from urls(), reset active() and overwrite the stored list.
    for (const QStringList &list :
         {QStringList {}, QStringList {"http://a.test.local/v1", "", "ftp://x/v1"}}) {
        endpoints.updateFromServer(list);
        EXPECT_EQ(endpoints.urls(), (QStringList {kDefault, kFallbackIp, kFallbackName, kServerA}));
        EXPECT_EQ(endpoints.active(), kServerA);
        EXPECT_EQ(m_store.stringList(ApiEndpoints::kListKey), QStringList {kServerA});
    }
}

TEST_F(ApiEndpointsTest, ServerListIsStoredAndMergedWithoutDuplicates)
{
    ApiEndpoints endpoints = loaded();
    // The http entry is refused, and kFallbackIp, kDefault and the second kServerB are already
    // listed when their turn comes. So kServerB and kServerA follow the built-in URLs, in the
    // server's order.
    endpoints.updateFromServer(
        {kFallbackIp, kServerB, "http://a.test.local/v1", kDefault, kServerA, kServerB});
    EXPECT_EQ(endpoints.urls(), (QStringList {kDefault, kFallbackIp, kFallbackName, kServerB, kServerA}));
    // The valid entries as the server sent them.
    EXPECT_EQ(m_store.stringList(ApiEndpoints::kListKey),
              (QStringList {kFallbackIp, kServerB, kDefault, kServerA, kServerB}));
    // The stored list still has its duplicates; load() drops them just as the merge did.
    EXPECT_EQ(loaded().urls(), endpoints.urls()) << "a later run reads the same list";
}

TEST_F(ApiEndpointsTest, ServerListDroppingTheActiveEntryFallsBackToTheDefaultInMemoryOnly)
{
    m_store.setStringList(ApiEndpoints::kListKey, {kServerA});
    ApiEndpoints endpoints = loaded();
    endpoints.markWorking(kServerA);
    // A new server list replaces the earlier server part instead of adding to it, so kServerA goes
    // while the built-in URLs stay.
    endpoints.updateFromServer({kServerB});
    EXPECT_EQ(endpoints.urls(), (QStringList {kDefault, kFallbackIp, kFallbackName, kServerB}));
    EXPECT_EQ(endpoints.active(), kDefault);
    // The fallback is not written back, so a later run whose stored list holds kServerA again
    // would restore it as active.
    EXPECT_EQ(m_store.string(ApiEndpoints::kActiveKey), kServerA);
    EXPECT_EQ(loaded().active(), kDefault) << "the stale stored value is ignored";

    // An active entry that stays in the list stays active.
    endpoints.markWorking(kFallbackName);
    endpoints.updateFromServer({kServerA});
    EXPECT_EQ(endpoints.active(), kFallbackName);
}

TEST(ApiEndpointsStatic, IpHostsAndUrls)
{
    struct HostCase {
        const char *host;
        bool ip;
    } hosts[] = {
        {"10.0.0.1", true},        {"999.1.2.3", true}, {"::1", true},      {"a:b", true},
        {"api.test.local", false}, {"", false},         {"1.2.3", false},   {"1.2.3.4.5", false},
        {"1.2.3.1234", false},     {"1.2.3.", false},   {"a.b.c.d", false}, {"10.0.0.1\n", false},
        {"١.١.١.١", false}, // digits of another script
    };
    // Decoding as UTF-8 keeps the row of Arabic-Indic digits intact; read as Latin-1 it would hold
    // other characters and test nothing about digits.
    for (const HostCase &c : hosts)
        EXPECT_EQ(ApiEndpoints::isIpHost(QString::fromUtf8(c.host)), c.ip) << c.host;

    // Only the host decides, so a port or path makes no difference and an IPv6 address is
    // recognised inside its brackets. A URL that does not parse, such as the one without its
    // closing bracket, counts as no IP.
    struct UrlCase {
        const char *url;
        bool ip;
    } urls[] = {
        {"https://203.0.113.10/v1", true},    {"https://[2001:db8::1]:8443/v1", true},
        {"https://api.test.local/v1", false}, {"https://bad host/v1", false}, // does not parse
        {"not a url at all", false},          {"", false},
        {"https://[::1/v1", false},
    };
    for (const UrlCase &c : urls)
        EXPECT_EQ(ApiEndpoints::isIpUrl(QString::fromUtf8(c.url)), c.ip) << c.url;
}

TEST(ApiEndpointsStatic, ValidBaseUrls)
{
    // Valid means an https scheme in either letter case, a host and no fragment, where a bare # at
    // the end already counts as one. Port and query are left free, like the path.
    struct Case {
        const char *url;
        bool valid;
    } cases[] = {
        {"https://api.test.local/v1", true},
        {"HTTPS://api.test.local/v1", true},
        {"https://api.test.local", true}, // the path is not checked
        {"https://192.0.2.1:8443/other?x=1", true},
        {"http://api.test.local/v1", false},
        {"https:///v1", false},
        {"https://api.test.local/v1#", false},
        {"https://api.test.local/v1#frag", false},
        {"https://bad host/v1", false},
        {"api.test.local/v1", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ApiEndpoints::isValid(QString::fromUtf8(c.url)), c.valid) << c.url;

    // Parts are trimmed first and dropped if nothing remains, so a part made only of spaces
    // disappears like an empty one.
    EXPECT_EQ(ApiEndpoints::split(" a , ,b,,  c  "), (QStringList {"a", "b", "c"}));
    EXPECT_TRUE(ApiEndpoints::split(" , ").isEmpty());
}

TEST(ApiEndpointsStatic, ConnectivityErrorTextMarkers)
{
    // A marker may stand anywhere in the message, as the reset row shows, but it must match whole:
    // "Connection closed" shares only its first word with two of them.
    struct Case {
        const char *text;
        bool connectivity;
    } cases[] = {
        {"SocketException: OS Error", true},
        {"HandshakeException: wrong version number", true},
        {"Connection refused", true},
        {"request failed: Connection reset by peer while reading", true},
        {"Failed host lookup: 'api.test.local'", true},
        {"connection refused", false}, // case-sensitive
        {"Connection closed", false},
        {"Bad response: 500", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ApiEndpoints::isConnectivityErrorText(c.text), c.connectivity) << c.text;
}
