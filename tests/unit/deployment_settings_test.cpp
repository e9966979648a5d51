#include "platform/deployment_settings.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvik;

namespace {

QProcessEnvironment environmentWithFile(const QString &path)
{
    QProcessEnvironment environment;
    environment.insert(DeploymentSettings::overrideVariable, path);
    return environment;
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath("deployment.json");
    QFile file(path);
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
    EXPECT_EQ(settings.webSiteDomain, DeploymentSettings::compiledDefaults().webSiteDomain);
}

TEST(DeploymentSettings, BrokenOverrideFileIsRefusedLoudly)
{
    QTemporaryDir dir;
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
    EXPECT_THROW(DeploymentSettings::load(environmentWithFile(dir.filePath("missing.json"))),
                 DeploymentError);
}
