// Feeds arbitrary bytes to everything that reads backend records: the records'
// fromJson, the list builders, the cached lists and the cached user, and the
// endpoint registry's handling of stored and server-provided lists. Besides
// crashes and sanitizer reports it checks that every record that reads also
// writes back to an equal record, and that the registry's list invariants hold.

#include "api/api_endpoints.h"
#include "models/model_error.h"
#include "models/record_lists.h"
#include "models/region.h"
#include "models/server.h"
#include "models/user.h"
#include "models/version_info.h"
#include "models/wg_credentials.h"
#include "platform/deployment_settings.h"
#include "platform/fake/memory_preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace talvik;

namespace {

// Aborting is what makes the fuzzer keep the input as a failure, and it works in builds where
// assert does nothing. The input is printed as hex because it may hold zero or unprintable bytes.
void check(bool condition, const char *what, const QByteArray &input)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken: %s\ninput: %s\n", what, input.toHex().constData());
    std::abort();
}

// Reads the object as Record; when it reads, its JSON form must read back equal.
template<class Record> void roundTrip(const QJsonObject &object, const QByteArray &input)
{
    // A ModelError is the ordinary answer to an object that is not such a record, so it ends the
    // attempt quietly. Any other exception leaves the function and stops the run.
    try {
        const Record record = Record::fromJson(object);
        check(Record::fromJson(record.toJson()) == record, "toJson reads back", input);
    } catch (const ModelError &) {
    }
}

void readRecords(const QJsonObject &object, const QByteArray &input)
{
    roundTrip<Server>(object, input);
    roundTrip<Region>(object, input);
    roundTrip<User>(object, input);
    roundTrip<VersionInfo>(object, input);
    roundTrip<WgCredentials>(object, input);
    try {
        const User user = User::fromJson(object);
        // The cached reader returns an optional, and an empty one compares unequal to the user, so
        // a cache entry that cannot be read back fails here too.
        check(userFromCachedJson(cachedUserJson(user)) == user, "cached user reads back", input);
    } catch (const ModelError &) {
    }
}

// Turns the builder's exception into an empty optional, the form in which the cache readers report
// a list they cannot use, so the two results can be compared directly.
template<class Record>
std::optional<QList<Record>> listOrNothing(QList<Record> (*build)(const QJsonValue &), const QJsonValue &body)
{
    try {
        return build(body);
    } catch (const ModelError &) {
        return std::nullopt;
    }
}

void checkRegistry(const ApiEndpoints &endpoints, const QByteArray &input)
{
    const QStringList &urls = endpoints.urls();
    // The emptiness test has to come first, because first() needs a non-empty list. The size check
    // on ordered() below protects its first() in the same way.
    check(!urls.isEmpty() && urls.first() == endpoints.defaultBaseUrl(), "list begins with the default",
          input);
    check(QSet<QString>(urls.begin(), urls.end()).size() == urls.size(), "no duplicates", input);
    check(urls.contains(endpoints.active()), "active is in the list", input);
    check(endpoints.ordered().size() == urls.size(), "ordered holds every entry", input);
    check(endpoints.ordered().first() == endpoints.active(), "ordered starts with active", input);
    for (const QString &url : urls)
        check(!endpoints.alternativesTo(url).contains(url), "alternatives leave the URL out", input);
}

void exerciseRegistry(const QString &text, const QByteArray &input)
{
    // Splitting gives at least one line, even for empty text. With the lines a, b, c, d the
    // fallback setting is a, the stored list is b, c, d, the stored active URL is c (index 4 / 2)
    // and b is later marked as working. value() gives an empty string where a line does not exist.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The answers are ignored: these calls only have to survive arbitrary text.
        ApiEndpoints::isIpUrl(line);
        ApiEndpoints::isIpHost(line);
        ApiEndpoints::isConnectivityErrorText(line);
    }

    DeploymentSettings deployment;
    deployment.apiHost = QStringLiteral("api.fuzz.test");
    deployment.fallbackUrls = lines.value(0);
    MemoryPreferencesStore store;
    store.setStringList(ApiEndpoints::kListKey, lines.mid(1));
    store.setString(ApiEndpoints::kActiveKey, lines.value(lines.size() / 2));
    ApiEndpoints endpoints(store, deployment);
    endpoints.load();
    checkRegistry(endpoints, input);
    endpoints.markWorking(lines.value(1));
    checkRegistry(endpoints, input);
    endpoints.updateFromServer(lines);
    checkRegistry(endpoints, input);
    // Skips the default and as many entries as there are fallbacks, which come from the deployment
    // settings and not from the server. With two fallbacks the check starts at index 3.
    for (const QString &url : endpoints.urls().mid(1 + endpoints.fallbackUrls().size()))
        check(ApiEndpoints::isValid(url), "server entries are valid", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(input);

    const QJsonDocument document = QJsonDocument::fromJson(input);
    if (document.isObject())
        readRecords(document.object(), input);
    if (document.isArray()) {
        const QJsonArray array = document.array();
        for (const QJsonValue &element : array) {
            if (element.isObject())
                readRecords(element.toObject(), input);
        }
    }

    // The cached lists read exactly what the list builders accept.
    MemoryPreferencesStore store;
    store.setString(kRegionsCacheKey, text);
    store.setString(kServersCacheKey, text);
    // Parsed again from the text, not taken from the document above: decoding replaces invalid
    // UTF-8, so the stored string can differ from the raw input.
    const QJsonDocument stored = QJsonDocument::fromJson(text.toUtf8());
    const bool storedIsList = !text.isEmpty() && stored.isArray();
    const auto regions = regionsFromCache(store);
    const auto servers = serversFromCache(store);
    check(regions == (storedIsList ? listOrNothing(regionsFromJson, stored.array()) : std::nullopt),
          "cached regions match the builder", input);
    check(servers == (storedIsList ? listOrNothing(serversFromJson, stored.array()) : std::nullopt),
          "cached servers match the builder", input);

    // Here the start is arbitrary cached text, not a record: whatever the reader accepts must
    // survive being written and read once more.
    if (const std::optional<User> user = userFromCachedJson(text))
        check(userFromCachedJson(cachedUserJson(*user)) == user, "cached user reads back", input);

    exerciseRegistry(text, input);
    return 0;
}
