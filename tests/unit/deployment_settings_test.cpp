/*
 * Checks how deployment settings come about: compiled defaults, overlaid by a JSON file whose path
 * is read from an environment variable. The two helpers write such a file and build an environment
 * that names it, and the tests pass that environment to the loader instead of changing the
 * process's own. The last test uses no file: it compares the compiled check addresses, and the
 * first probe derived from them, with the service's own hosts.
 */
#include "platform/deployment_settings.h"

#include "api/api_endpoints.h"
#include "platform/fake/memory_preferences_store.h"
#include "services/vpn_backend.h"

#include <QHostAddress>
#include <QProcessEnvironment>
#include <QSet>
#include <QUrl>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

QProcessEnvironment environmentWithFile(const QString &path)
{
    // Starts empty rather than as a copy of the system environment, so a variable set on the
    // machine running the tests cannot change the result.
    QProcessEnvironment environment;
    environment.insert(DeploymentSettings::overrideVariable, path);
    return environment;
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath("deployment.json");
    QFile file(path);
    // Truncate matters when a test calls this repeatedly with one folder: the path stays the same,
    // and a shorter text must not keep the tail of a longer one. The file is closed when the
    // function returns, so the loader sees the full content.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

} // namespace

TEST(DeploymentSettings, WithoutOverrideTheCompiledDefaultsApply)
{
    const DeploymentSettings settings = DeploymentSettings::load(QProcessEnvironment());
    const DeploymentSettings defaults = DeploymentSettings::compiledDefaults();
    EXPECT_FALSE(settings.apiHost.isEmpty());
    EXPECT_EQ(settings.apiHost, defaults.apiHost);
    EXPECT_EQ(settings.connectivityCheckUrls.size(), 3);
}

TEST(DeploymentSettings, OverrideFileReplacesOnlyTheKeysItNames)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, R"({
        "api_host": "api.test",
        "fallback_urls": "https://127.0.0.1:9443/v1",
        "connectivity_check_urls": ["http://127.0.0.1:1/", "http://127.0.0.1:2/", "http://127.0.0.1:3/"],
        "extra_ca_file": "/tmp/ca.pem"
    })");
    const DeploymentSettings settings = DeploymentSettings::load(environmentWithFile(path));
    EXPECT_EQ(settings.apiHost, "api.test");
    EXPECT_EQ(settings.fallbackUrls, "https://127.0.0.1:9443/v1");
    EXPECT_EQ(settings.connectivityCheckUrls.size(), 3);
    EXPECT_EQ(settings.extraCaFile, "/tmp/ca.pem");
    // The file has no key for the site domain, so the default must survive the merge.
    EXPECT_EQ(settings.webSiteDomain, DeploymentSettings::compiledDefaults().webSiteDomain);
}

TEST(DeploymentSettings, BrokenOverrideFileIsRefusedLoudly)
{
    QTemporaryDir dir;
    // In order: a syntax error, valid JSON whose top level is not an object, a number in place of
    // a string, a bare string in place of a list, and a list whose element is not a string.
    const QByteArray broken[] = {
        "{ not json",
        "[1, 2]",
        R"({"api_host": 5})",
        R"({"connectivity_check_urls": "http://127.0.0.1/"})",
        R"({"connectivity_check_urls": [1]})",
    };
    for (const QByteArray &content : broken) {
        SCOPED_TRACE(content.toStdString());
        EXPECT_THROW(DeploymentSettings::load(environmentWithFile(writeFile(dir, content))), DeploymentError);
    }
    // A path that is named but does not exist is an error too, not a reason to fall back to the
    // defaults.
    EXPECT_THROW(DeploymentSettings::load(environmentWithFile(dir.filePath("missing.json"))),
                 DeploymentError);
}

// The connectivity checks and the watchdog's first probe must answer when
// only the service is blocked or down: none of them may live on the
// service's own hosts.
TEST(DeploymentSettings, CompiledCheckAddressesAreIndependentOfTheService)
{
    const DeploymentSettings defaults = DeploymentSettings::compiledDefaults();
    const auto onTheService = [&defaults](const QUrl &url) {
        const QString host = url.host().toLower();
        const QString site = defaults.webSiteDomain.toLower();
        // The dot before the site name keeps the suffix test on a label boundary: with the site
        // example.org, cdn.example.org matches but notexample.org does not.
        if (host == defaults.apiHost.toLower() || host == site || host.endsWith(QLatin1Char('.') + site))
            return true;
        // The fallbacks are one comma-separated string. Empty pieces are skipped because their
        // empty host would equal that of a URL without a host.
        for (const QString &fallback : defaults.fallbackUrls.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (QUrl(fallback.trimmed()).host().toLower() == host)
                return true;
        }
        return false;
    };

    ASSERT_EQ(defaults.connectivityCheckUrls.size(), 3);
    QSet<QString> hosts;
    for (const QString &text : defaults.connectivityCheckUrls) {
        SCOPED_TRACE(text.toStdString());
        const QUrl url(text);
        ASSERT_TRUE(url.isValid());
        EXPECT_FALSE(onTheService(url));
        hosts.insert(url.host());
    }
    // A set drops duplicates, so three entries mean three different hosts, and the loss of one
    // leaves two others to ask.
    EXPECT_EQ(hosts.size(), 3);
    EXPECT_EQ(QUrl(defaults.connectivityCheckUrls[0]).path(), QStringLiteral("/generate_204"));
    EXPECT_EQ(QUrl(defaults.connectivityCheckUrls[1]).path(), QStringLiteral("/generate_204"));
    // The resolver by its address, over HTTPS: no name lookup needed.
    const QUrl resolver(defaults.connectivityCheckUrls[2]);
    EXPECT_EQ(resolver.scheme(), QStringLiteral("https"));
    // A host name does not parse as an address and would leave the protocol unknown, so this fails
    // for anything but a literal IPv4 address.
    EXPECT_EQ(QHostAddress(resolver.host()).protocol(), QAbstractSocket::IPv4Protocol);

    MemoryPreferencesStore preferences;
    const ApiEndpoints endpoints(preferences, defaults);
    const QStringList probes = ApiVpnBackend::tunnelProbeUrls(defaults, endpoints);
    ASSERT_FALSE(probes.isEmpty());
    // Later probes are not held to this rule here.
    EXPECT_FALSE(onTheService(QUrl(probes.first())));
}
