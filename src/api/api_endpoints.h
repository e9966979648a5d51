#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace talvik {

class PreferencesStore;
struct DeploymentSettings;

// The ordered list of the backend's base URLs and the one that answered last
// (the active one). A base URL is an https URL with a host and the path /v1;
// request paths are appended to it. The list always holds, in this order, the
// default base URL built from the API host, the built-in fallbacks (one of them
// an IPv4 address, for when the host name cannot be resolved or is blocked) and
// the list the server last handed out, remembered for later runs.
//
// There is one registry per process, but it is not a global: the application
// container makes the one instance and hands it to the HTTP client and the
// network probe, so that tests can build registries with their own stores and
// deployment settings side by side.
//
// The preferences store answers synchronously, so the operations are plain
// calls; each has finished its store writes when it returns. Everything runs
// on the user-interface thread.
class ApiEndpoints {
public:
    // The last valid list from the server, in the server's order.
    static constexpr QLatin1String kListKey {"api_endpoints_v1"};
    // The base URL that last answered after a fail-over.
    static constexpr QLatin1String kActiveKey {"api_endpoint_active_v1"};

    // Keeps a reference to the store, which must outlive the registry.
    ApiEndpoints(PreferencesStore &store, const DeploymentSettings &deployment);

    // Fills the list and restores the active URL, once per instance: later
    // calls return at once. The default and the built-in fallbacks are always
    // there afterwards; stored entries that are not valid base URLs are
    // dropped, and a stored active URL that is not in the list is ignored.
    void load();
    bool isLoaded() const { return m_loaded; }

    // The active URL first, then every other entry in list order. Before
    // load() only the default base URL.
    QStringList ordered() const;
    // ordered() without every entry equal to `url`.
    QStringList alternativesTo(const QString &url) const;

    // Makes `url` the active one and stores it, when it is in the list and is
    // not active already; otherwise does nothing.
    void markWorking(const QString &url);

    // Takes the list the server handed out: its valid entries are stored and
    // appended after the built-in ones (no duplicates). An empty list, or one
    // without a valid entry, changes nothing, not even the stored list. When
    // the active URL is no longer in the list the default becomes active again
    // (in memory only).
    void updateFromServer(const QStringList &urls);

    const QString &active() const { return m_active; }
    // The distinct base URLs in their built-in order; empty before load().
    const QStringList &urls() const { return m_urls; }

    // "https://" + the API host + "/v1".
    const QString &defaultBaseUrl() const { return m_defaultBaseUrl; }
    // The host part of the default base URL: the Host header and the expected
    // certificate name when a request goes to an IP-address endpoint.
    QString apiHost() const;
    // The built-in fallback base URLs, split().
    const QStringList &fallbackUrls() const { return m_fallbackUrls; }

    // True for four dot-separated groups of one to three ASCII digits (the
    // groups are not checked against 255) and for any host containing ":"
    // (an IPv6 literal).
    static bool isIpHost(const QString &host);
    // isIpHost of the URL's host; false when the text does not parse as a URL.
    // The host is taken as QUrl normalises it, so short and octal IPv4 forms
    // count as addresses, as they do when the request is sent.
    static bool isIpUrl(const QString &url);
    // True when the text parses as a URL with scheme https (in any case), a
    // host and no fragment. The path is not looked at.
    static bool isValid(const QString &url);
    // A comma-separated text split at every comma, each part trimmed, empty
    // parts dropped.
    static QStringList split(const QString &commaSeparated);

    // The part of the connectivity test that looks at an error's text: true
    // when it contains "SocketException", "HandshakeException", "Connection
    // refused", "Connection reset" or "Failed host lookup" (case-sensitive).
    // The HTTP client adds the socket and TLS failures it recognises by kind.
    static bool isConnectivityErrorText(const QString &text);

private:
    // m_urls = default, fallbacks, then `extra`, each only once.
    void rebuild(const QStringList &extra);
    void appendIfNew(const QString &url);

    PreferencesStore &m_store;
    QString m_defaultBaseUrl;
    QStringList m_fallbackUrls;
    QStringList m_urls;
    QString m_active;
    bool m_loaded = false;
};

} // namespace talvik
