/*
 * Keeps the backend's base URLs in order and remembers across runs which one answered last. load()
 * builds the list from the default, the fallbacks and the stored server list; afterwards
 * markWorking() moves the active URL and updateFromServer() replaces the server's part. Both write
 * to the preferences store, from which the next run's load() restores them. URLs from the store or
 * the server must pass isValid() before they enter the list.
 */
#include "api/api_endpoints.h"

#include "platform/deployment_settings.h"
#include "platform/preferences_store.h"

#include <QUrl>

#include <array>

namespace talvik {

namespace {

QUrl parse(const QString &url)
{
    // Strict parsing: text with characters a URL cannot hold is not taken in
    // and then repaired, it is refused.
    return QUrl(url, QUrl::StrictMode);
}

// "999" passes, "" and "1234" do not. The explicit range keeps out digits of other scripts, which
// QChar::isDigit() would accept.
bool isDigitGroup(QStringView group)
{
    if (group.isEmpty() || group.size() > 3)
        return false;
    for (const QChar c : group) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

// m_active copies m_defaultBaseUrl, so it must stay declared after it. The list itself stays empty
// until load().
ApiEndpoints::ApiEndpoints(PreferencesStore &store, const DeploymentSettings &deployment)
    : m_store(store)
    , m_defaultBaseUrl(QStringLiteral("https://") + deployment.apiHost + QStringLiteral("/v1"))
    , m_fallbackUrls(split(deployment.fallbackUrls))
    , m_active(m_defaultBaseUrl)
{
}

// Compares the exact text: the same URL with and without a trailing slash makes two entries.
void ApiEndpoints::appendIfNew(const QString &url)
{
    if (!m_urls.contains(url))
        m_urls.append(url);
}

// Starts from nothing, so a new server list replaces the previous one instead of adding to it.
// Entries are not validated here; callers do that for `extra`.
void ApiEndpoints::rebuild(const QStringList &extra)
{
    m_urls.clear();
    appendIfNew(m_defaultBaseUrl);
    for (const QString &url : m_fallbackUrls)
        appendIfNew(url);
    for (const QString &url : extra)
        appendIfNew(url);
}

void ApiEndpoints::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // Nothing is lost if updateFromServer() ran earlier: it stored its entries, and they are read
    // back below.
    rebuild({});

    // The store gives nothing both for a missing key and for a value of another
    // type (a list of numbers, a number); either way only the built-in part
    // stays and the active URL keeps its default.
    const std::optional<QStringList> stored = m_store.stringList(kListKey);
    for (const QString &url : stored.value_or(QStringList())) {
        if (isValid(url))
            appendIfNew(url);
    }

    const std::optional<QString> active = m_store.string(kActiveKey);
    // Needs the complete list, so it comes after the stored entries were added.
    if (active && m_urls.contains(*active))
        m_active = *active;
}

// With the list D, F, S and F active this gives F, D, S. The active URL is put first without a
// look at the list, so the result is never empty.
QStringList ApiEndpoints::ordered() const
{
    QStringList result {m_active};
    for (const QString &url : m_urls) {
        if (url != m_active)
            result.append(url);
    }
    return result;
}

QStringList ApiEndpoints::alternativesTo(const QString &url) const
{
    QStringList result = ordered();
    result.removeAll(url);
    return result;
}

void ApiEndpoints::markWorking(const QString &url)
{
    // A URL outside the list would be ignored by the next load(), and an unchanged one needs no
    // store write.
    if (!m_urls.contains(url) || url == m_active)
        return;
    m_active = url;
    m_store.setString(kActiveKey, url);
}

void ApiEndpoints::updateFromServer(const QStringList &urls)
{
    QStringList kept;
    for (const QString &url : urls) {
        if (isValid(url))
            kept.append(url);
    }
    if (kept.isEmpty())
        return;
    // Stored as received, duplicates included; rebuild() drops those from the list in memory.
    m_store.setStringList(kListKey, kept);
    rebuild(kept);
    // Not written back: the next load() ignores a stored active URL that is
    // not in the list.
    if (!m_urls.contains(m_active))
        m_active = m_defaultBaseUrl;
}

QString ApiEndpoints::apiHost() const
{
    return parse(m_defaultBaseUrl).host();
}

bool ApiEndpoints::isIpHost(const QString &host)
{
    // QUrl gives an IPv6 host without its brackets, and a host name cannot contain a colon.
    if (host.contains(QLatin1Char(':')))
        return true;
    const QList<QStringView> groups = QStringView(host).split(QLatin1Char('.'));
    if (groups.size() != 4)
        return false;
    for (const QStringView group : groups) {
        if (!isDigitGroup(group))
            return false;
    }
    return true;
}

bool ApiEndpoints::isIpUrl(const QString &url)
{
    const QUrl parsed = parse(url);
    return parsed.isValid() && isIpHost(parsed.host());
}

bool ApiEndpoints::isValid(const QString &url)
{
    const QUrl parsed = parse(url);
    // Request paths are appended to the base URL, so with a fragment they would land behind the
    // "#" and never reach the server.
    return parsed.isValid() && parsed.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
           && !parsed.host().isEmpty() && !parsed.hasFragment();
}

// "a, ,b," gives "a" and "b"; an empty text gives an empty list.
QStringList ApiEndpoints::split(const QString &commaSeparated)
{
    QStringList result;
    for (const QString &part : commaSeparated.split(QLatin1Char(','))) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

bool ApiEndpoints::isConnectivityErrorText(const QString &text)
{
    static const std::array<QLatin1String, 5> markers {
        QLatin1String("SocketException"),    QLatin1String("HandshakeException"),
        QLatin1String("Connection refused"), QLatin1String("Connection reset"),
        QLatin1String("Failed host lookup"),
    };
    for (const QLatin1String marker : markers) {
        // Part of the text is enough: "Connection reset by peer" counts, "connection reset" does
        // not.
        if (text.contains(marker, Qt::CaseSensitive))
            return true;
    }
    return false;
}

} // namespace talvik
