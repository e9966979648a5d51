/*
 * Builds the helper's options in layers: the defaults of HelperOptions, then the configuration
 * file, then the command line. parseCommandLine walks the arguments twice, first to find the file
 * and pass its text to applyConfigText, then to lay the other options over the result. Both
 * sources share the parsers for users, groups, DNS modes and paths. A bad value in either throws
 * OptionsError, so the caller of parseCommandLine gets a complete set or none.
 */
#include "helper_options.h"

#include <QFile>

#include <grp.h>
#include <pwd.h>

namespace talvik::helper {

namespace {

// A number is tried first and taken as it is, without asking the user database, so a uid without
// an account is accepted. Text that does not fit a uint, such as "-1", is looked up as a name.
// getpwnam returns shared static storage, so the uid is copied out at once.
uint parseUid(const QString &text)
{
    bool ok = false;
    const uint uid = text.toUInt(&ok);
    if (ok)
        return uid;
    const passwd *entry = getpwnam(text.toLocal8Bit().constData());
    if (!entry)
        throw OptionsError(QStringLiteral("unknown user \"%1\"").arg(text).toStdString());
    return entry->pw_uid;
}

// Follows parseUid, with the group database: "27" is used directly, while a name must exist when
// the options are read.
uint parseGid(const QString &text)
{
    bool ok = false;
    const uint gid = text.toUInt(&ok);
    if (ok)
        return gid;
    const group *entry = getgrnam(text.toLocal8Bit().constData());
    if (!entry)
        throw OptionsError(QStringLiteral("unknown group \"%1\"").arg(text).toStdString());
    return entry->gr_gid;
}

DnsMode parseDnsMode(const QString &text)
{
    if (text == QLatin1String("auto"))
        return DnsMode::Auto;
    if (text == QLatin1String("report"))
        return DnsMode::Report;
    throw OptionsError(QStringLiteral("dns must be \"auto\" or \"report\", not \"%1\"").arg(text).toStdString());
}

// The line number and key serve the message only; callers pass the line counted from 1.
IpAddress parseAddress(const QString &text, int line, const char *key)
{
    const auto address = IpAddress::parse(text);
    if (!address)
        throw OptionsError(QStringLiteral("helper.conf line %1: %2 must be an IPv4 or IPv6 address")
                               .arg(line)
                               .arg(QLatin1String(key))
                               .toStdString());
    return *address;
}

// A relative path would depend on the directory the daemon happens to be started in.
void requireAbsolute(const QString &path, const char *what)
{
    if (!path.startsWith(u'/'))
        throw OptionsError(QStringLiteral("%1 must be an absolute path").arg(QLatin1String(what)).toStdString());
}

} // namespace

// Writes into options line by line, so a throw leaves the earlier lines applied. parseCommandLine
// passes a local object, which the exception discards.
void applyConfigText(const QString &text, HelperOptions &options)
{
    const QStringList lines = text.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        // Cuts at the first "#" wherever it stands: "dns = auto # note" becomes "dns = auto", and
        // no value can contain that character.
        const QString line = lines.at(index).section(u'#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // Only the first "=" separates, so later ones belong to the value. Without any, equals is
        // -1 and both key and value become the whole line, which the check below refuses.
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (equals < 0 || value.isEmpty())
            throw OptionsError(QStringLiteral("helper.conf line %1: expected \"key = value\"").arg(index + 1).toStdString());
        // Both spellings take a name or a number, and repeated lines add to the set. Single-valued
        // keys such as "socket" keep their last line instead.
        if (key == QLatin1String("allow_uid") || key == QLatin1String("allow_user")) {
            options.allowedUids.insert(parseUid(value));
        } else if (key == QLatin1String("allow_group")) {
            options.allowedGroup = parseGid(value);
        } else if (key == QLatin1String("socket")) {
            requireAbsolute(value, "socket");
            options.socketPath = value;
        } else if (key == QLatin1String("socket_group")) {
            options.socketGroup = parseGid(value);
        } else if (key == QLatin1String("dns")) {
            options.dns = parseDnsMode(value);
        } else if (key == QLatin1String("backend_address")) {
            options.backend.addresses.append(parseAddress(value, index + 1, "backend_address"));
        } else if (key == QLatin1String("backend_resolver")) {
            options.backend.resolvers.append(parseAddress(value, index + 1, "backend_resolver"));
        } else {
            throw OptionsError(QStringLiteral("helper.conf line %1: unknown key \"%2\"").arg(index + 1).arg(key).toStdString());
        }
    }
}

HelperOptions parseCommandLine(const QStringList &arguments)
{
    HelperOptions options;
    // The configuration file comes first so that the command line wins.
    bool explicitConfig = false;
    // Stops one short of the end because it reads the following argument. The last "--config"
    // wins; one without a value is skipped here and refused by the second pass.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--config")) {
            options.configPath = arguments.at(i + 1);
            explicitConfig = true;
        }
    }
    QFile file(options.configPath);
    if (file.open(QIODevice::ReadOnly))
        applyConfigText(QString::fromUtf8(file.readAll()), options);
    else if (explicitConfig)
        throw OptionsError(QStringLiteral("cannot read %1").arg(options.configPath).toStdString());

    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &name = arguments.at(i);
        if (i + 1 >= arguments.size())
            throw OptionsError(QStringLiteral("option %1 needs a value").arg(name).toStdString());
        // Steps onto the value, and the loop then steps past it: for "--dns report" at 1 and 2,
        // the next name is read at 3.
        const QString value = arguments.at(++i);
        if (name == QLatin1String("--config")) {
            continue;
        } else if (name == QLatin1String("--socket")) {
            requireAbsolute(value, "--socket");
            options.socketPath = value;
        } else if (name == QLatin1String("--allow-uid")) {
            // Adds to the users from the file, whereas the socket path, group and DNS mode replace
            // what the file set.
            options.allowedUids.insert(parseUid(value));
        } else if (name == QLatin1String("--socket-group")) {
            options.socketGroup = parseGid(value);
        } else if (name == QLatin1String("--dns")) {
            options.dns = parseDnsMode(value);
        } else {
            throw OptionsError(QStringLiteral("unknown option %1").arg(name).toStdString());
        }
    }
    return options;
}

} // namespace talvik::helper
