#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

class QProcessEnvironment;

namespace talvik {

// Every outside address the client uses. The defaults are compiled in (CMake
// cache variables); development and tests override them with a JSON file named
// by the environment variable TALVIK_DEPLOYMENT_FILE, so no test ever reaches a
// public address.
struct DeploymentSettings {
    QString apiHost; // host of the backend API
    QString fallbackUrls; // comma-separated fallback API base URLs
    QString webSiteDomain; // web site; also the trusted update source
    QString supportChatUrl;
    QString publicIpUrl; // answers the caller's public address as text
    QStringList connectivityCheckUrls;
    QString flagImageBaseUrl;
    QString extraCaFile; // optional PEM file trusted in addition to the system

    static DeploymentSettings compiledDefaults();

    // The compiled defaults with the override file of `environment` applied.
    // Throws DeploymentError when the named file cannot be read or is malformed:
    // a broken override must not silently point the client at the real service.
    static DeploymentSettings load(const QProcessEnvironment &environment);

    static constexpr const char *overrideVariable = "TALVIK_DEPLOYMENT_FILE";
};

class DeploymentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace talvik
