/*
 * Turns JSON arrays into lists of records, and a user into compact JSON text and back. Live
 * answers go straight through recordsFromJson, which throws ModelError at the first bad element.
 * Cached lists are parsed from stored text and then take the same path, but there a failure
 * becomes nullopt, so a damaged cache looks like an absent one. The user's text is built by hand
 * with its own escaping, and is read back through User::fromJson under the same nullopt rule.
 */
#include "models/record_lists.h"

#include "models/model_error.h"
#include "platform/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace talvik {

namespace {

// Works for a type with a static fromJson that takes a QJsonObject. An element that is not an
// object is reported by its position, for example: Malformed region list: "[2]" is not an object.
// An object that fails inside fromJson is reported by the record's own name and key, without the
// position.
template<class Record> QList<Record> recordsFromJson(const QJsonValue &body, const QString &listName)
{
    // "$" fills the key's place in the message, since the body as a whole is at fault and not one
    // of its members.
    if (!body.isArray())
        throw ModelError(listName, QStringLiteral("$"), QStringLiteral("is not an array"));
    const QJsonArray array = body.toArray();
    QList<Record> records;
    records.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        if (!element.isObject())
            throw ModelError(listName, QStringLiteral("[%1]").arg(i), QStringLiteral("is not an object"));
        records.append(Record::fromJson(element.toObject()));
    }
    return records;
}

template<class Record>
std::optional<QList<Record>> recordsFromCache(const PreferencesStore &store, const QString &key,
                                              const QString &listName)
{
    const std::optional<QString> text = store.string(key);
    if (!text || text->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    // The isArray() test is needed because array() on a document holding an object gives an empty
    // array: the text {} would then read as a valid empty list instead of nothing.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    try {
        return recordsFromJson<Record>(document.array(), listName);
    } catch (const ModelError &) {
        // Catches what recordsFromJson throws for a bad element, so one bad record discards the
        // whole cached list.
        return std::nullopt;
    }
}

void appendEscapedUnit(QString &out, char16_t unit)
{
    out.append(QStringLiteral("\\u%1").arg(static_cast<uint>(unit), 4, 16, QLatin1Char('0')));
}

// A JSON string literal for `text`: quotes, backslashes and the control
// characters below U+0020 are escaped, everything else is kept. A surrogate
// without its partner (which the JSON reader lets through from a "\ud800"
// escape) is escaped too: as a raw code unit it would not survive the store's
// UTF-8, and the record would not read back unchanged.
void appendJsonString(QString &out, const QString &text)
{
    out.append(QLatin1Char('"'));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '"':
            out.append(QLatin1String("\\\""));
            break;
        case '\\':
            out.append(QLatin1String("\\\\"));
            break;
        case '\b':
            out.append(QLatin1String("\\b"));
            break;
        case '\f':
            out.append(QLatin1String("\\f"));
            break;
        case '\n':
            out.append(QLatin1String("\\n"));
            break;
        case '\r':
            out.append(QLatin1String("\\r"));
            break;
        case '\t':
            out.append(QLatin1String("\\t"));
            break;
        default:
            // Control characters without a short escape of their own above end here, such as
            // U+0001.
            if (c.unicode() < 0x20) {
                appendEscapedUnit(out, c.unicode());
            } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out.append(c);
                // Takes the low half together with its high half and moves past it. Without the
                // increment the next pass would meet the low half alone and write it a second
                // time, as an escape.
                out.append(text.at(++i));
            } else if (c.isSurrogate()) {
                appendEscapedUnit(out, c.unicode());
            } else {
                out.append(c);
            }
        }
    }
    out.append(QLatin1Char('"'));
}

void appendMember(QString &out, QLatin1String key, const QString &value)
{
    appendJsonString(out, key);
    out.append(QLatin1Char(':'));
    appendJsonString(out, value);
}

// Pass text values as QString: a plain char pointer converts to bool in preference to QString and
// would select this overload, writing true instead of the text.
void appendMember(QString &out, QLatin1String key, bool value)
{
    appendJsonString(out, key);
    out.append(QLatin1Char(':'));
    out.append(value ? QLatin1String("true") : QLatin1String("false"));
}

} // namespace

QList<Region> regionsFromJson(const QJsonValue &body)
{
    return recordsFromJson<Region>(body, QStringLiteral("region list"));
}

QList<Server> serversFromJson(const QJsonValue &body)
{
    return recordsFromJson<Server>(body, QStringLiteral("server list"));
}

std::optional<QList<Region>> regionsFromCache(const PreferencesStore &store)
{
    return recordsFromCache<Region>(store, kRegionsCacheKey, QStringLiteral("region list"));
}

std::optional<QList<Server>> serversFromCache(const PreferencesStore &store)
{
    return recordsFromCache<Server>(store, kServersCacheKey, QStringLiteral("server list"));
}

// The member names must match those User::fromJson reads, or userFromCachedJson could not restore
// the user. A default User gives
// {"id":"","email":"","name":"","role":"user","is_verified":false,"totp_enabled":false}, which
// reads back as an equal record because an empty text still counts as present.
QString cachedUserJson(const User &user)
{
    // Written by hand: QJsonDocument would sort the members by name.
    QString out;
    out.append(QLatin1Char('{'));
    appendMember(out, QLatin1String("id"), user.id());
    out.append(QLatin1Char(','));
    appendMember(out, QLatin1String("email"), user.email());
    out.append(QLatin1Char(','));
    appendMember(out, QLatin1String("name"), user.name());
    out.append(QLatin1Char(','));
    appendMember(out, QLatin1String("role"), user.role());
    out.append(QLatin1Char(','));
    appendMember(out, QLatin1String("is_verified"), user.isVerified());
    out.append(QLatin1Char(','));
    appendMember(out, QLatin1String("totp_enabled"), user.totpEnabled());
    out.append(QLatin1Char('}'));
    return out;
}

std::optional<User> userFromCachedJson(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // Text that parses as an object can still lack id, email or name or hold a wrong type; that
    // ends as nullopt too. A missing role or flag does not, as it takes its default.
    try {
        return User::fromJson(document.object());
    } catch (const ModelError &) {
        return std::nullopt;
    }
}

} // namespace talvik
