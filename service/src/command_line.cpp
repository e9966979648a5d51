/*
 * Turns the argument list into an Options value or a single error text. The parser walks the
 * arguments once, splitting off "=value" or taking the following argument, then checks the name
 * and converts the value. Listen addresses go through their own parser, which splits host and
 * port. Required options are checked after the walk, so they may come in any order, and a repeated
 * option keeps its last value.
 */
#include "command_line.h"

#include <QRegularExpression>

namespace talvik::service {

// The host comes back without IPv6 brackets: "[::1]:0" gives host "::1" and port 0.
std::optional<ListenAddress> parseListenAddress(const QString &text)
{
    // Just the bracketed form may contain colons, which keeps the port separator unambiguous;
    // "::1:80" without brackets is refused.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:\[([0-9A-Fa-f:.]+)\]|([A-Za-z0-9.-]+)):([0-9]{1,5})$)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // At most five digits reach this point, so the number fits an int and needs just the upper
    // bound: "localhost:70000" matches the pattern but is refused here.
    const int port = m.captured(3).toInt();
    if (port > 65535)
        return std::nullopt;
    const QString host = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    return ListenAddress {host.toStdString(), port};
}

QString usageText()
{
    return QStringLiteral(
        "usage: talvik-service --config FILE --cert FILE --key FILE --mailbox DIR\n"
        "                      [--listen HOST:PORT] [--http-listen HOST:PORT] [--state FILE]\n"
        "                      [--flags DIR]\n"
        "                      [--admin-token-file FILE]\n"
        "                      [--access-token-lifetime SECONDS] [--quiet]\n");
}

std::optional<Options> parseCommandLine(const QStringList &arguments, QString *error)
{
    Options options;
    // Callers may pass a null error pointer when they don't need the text.
    auto fail = [error](const QString &message) -> std::optional<Options> {
        if (error)
            *error = message;
        return std::nullopt;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        QString value;
        bool hasValue = false;
        // Both "--name value" and "--name=value".
        if (const qsizetype eq = name.indexOf(QLatin1Char('='));
            name.startsWith(QLatin1String("--")) && eq > 0) {
            // The split is at the first equals sign, so "--state=a=b" gives the value "a=b". The
            // value must be cut out before name is shortened.
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        // Advances i past a value held in the next argument, so call it at most once per option.
        // That argument is taken as it is, even if it starts with dashes.
        const auto takeValue = [&]() -> std::optional<QString> {
            if (hasValue)
                return value;
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments.at(++i);
        };

        // Ends parsing at once, so help works without the required options, but an error in an
        // earlier argument is reported first.
        if (name == QLatin1String("--help") || name == QLatin1String("-h"))
            return fail(QStringLiteral("help"));
        if (name == QLatin1String("--quiet")) {
            options.quiet = true;
            continue;
        }

        // The name is checked before a value is taken, so a mistyped last option is reported as
        // unknown and not as lacking a value. Each name listed here needs a branch below, or its
        // value would be dropped silently.
        static const QStringList withValue = {QStringLiteral("--config"),
                                              QStringLiteral("--listen"),
                                              QStringLiteral("--http-listen"),
                                              QStringLiteral("--cert"),
                                              QStringLiteral("--key"),
                                              QStringLiteral("--mailbox"),
                                              QStringLiteral("--state"),
                                              QStringLiteral("--flags"),
                                              QStringLiteral("--admin-token-file"),
                                              QStringLiteral("--access-token-lifetime")};
        if (!withValue.contains(name))
            return fail(QStringLiteral("unknown option %1").arg(name));
        const auto v = takeValue();
        // Refusing "--state=" and the like means that an empty string in Options can stand for
        // "not given", which the checks after the loop rely on.
        if (!v || v->isEmpty())
            return fail(QStringLiteral("%1 needs a value").arg(name));

        if (name == QLatin1String("--config")) {
            options.configFile = *v;
        } else if (name == QLatin1String("--listen") || name == QLatin1String("--http-listen")) {
            const auto address = parseListenAddress(*v);
            if (!address)
                return fail(QStringLiteral("%1 must be HOST:PORT, not %2").arg(name, *v));
            if (name == QLatin1String("--listen"))
                options.listen = *address;
            else
                options.httpListen = *address;
        } else if (name == QLatin1String("--cert")) {
            options.certificateFile = *v;
        } else if (name == QLatin1String("--key")) {
            options.keyFile = *v;
        } else if (name == QLatin1String("--mailbox")) {
            options.mailboxDirectory = *v;
        } else if (name == QLatin1String("--state")) {
            options.stateFile = *v;
        } else if (name == QLatin1String("--flags")) {
            options.flagsDirectory = *v;
        } else if (name == QLatin1String("--admin-token-file")) {
            options.adminTokenFile = *v;
        } else if (name == QLatin1String("--access-token-lifetime")) {
            bool ok = false;
            const int seconds = v->toInt(&ok);
            // The upper bound is seven days, 7 * 86400 = 604800, the same limit that the
            // configuration file has for this lifetime.
            if (!ok || seconds < 1 || seconds > 7 * 86400)
                return fail(QStringLiteral("--access-token-lifetime must be 1..604800 seconds"));
            options.accessTokenLifetimeSeconds = seconds;
        }
    }

    if (options.configFile.isEmpty())
        return fail(QStringLiteral("--config is required"));
    if (options.certificateFile.isEmpty() || options.keyFile.isEmpty())
        return fail(QStringLiteral("--cert and --key are required"));
    if (options.mailboxDirectory.isEmpty())
        return fail(QStringLiteral("--mailbox is required"));
    return options;
}

} // namespace talvik::service
