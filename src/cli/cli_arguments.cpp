/*
 * Turns the words of a command line into a command, a usage error or a text to print, and runs
 * nothing itself. parseCliArguments() first takes out --deployment with its file, then lets
 * parseInformationRequest() answer help and version requests, and only then picks the command by
 * its first word. A WordReader passed by reference keeps the reading position when a command's own
 * parser takes over. The usage table near the end feeds both the help texts and the check for
 * known command words, so a new command needs an entry there as well as a branch in the parser.
 */
#include "cli/cli_arguments.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/split_tunneling.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <algorithm>

namespace talvik {

namespace {

// Reads the words one by one; every failure leaves a description in `problem`.
class WordReader {
public:
    explicit WordReader(QStringList words)
        : m_words(std::move(words))
    {
    }

    bool atEnd() const { return m_next >= m_words.size(); }
    // Needs a word to be left, because at() does not allow an index past the end; callers test
    // atEnd() or remaining() first.
    QString take() { return m_words.at(m_next++); }
    qsizetype remaining() const { return m_words.size() - m_next; }

private:
    QStringList m_words;
    // Index of the next unread word. It only moves forward, so a parser cannot put a word back.
    qsizetype m_next = 0;
};

// This and the next two helpers each fill one part of the result and leave the others empty: the
// command, the problem or the text. Building results only through them keeps a refused line from
// carrying a half-filled command.
CliParseResult usageError(const QString &problem)
{
    return CliParseResult {std::nullopt, problem, std::nullopt};
}

CliParseResult accepted(CliCommand command)
{
    return CliParseResult {std::move(command), QString(), std::nullopt};
}

CliParseResult information(const QString &text)
{
    return CliParseResult {std::nullopt, QString(), text};
}

// The words of a command line that ask for help or the version instead of
// running anything: --version anywhere, "help [WORD]" first, or --help or -h
// anywhere (the help of the command word in front of it). Nothing when the
// line asks for neither.
std::optional<CliParseResult> parseInformationRequest(const QStringList &words)
{
    // Tested first, so the version wins when a line asks for both, as in "help --version".
    if (words.contains(QLatin1String("--version")))
        return information(QStringLiteral("talvik-cli %1\n").arg(QCoreApplication::applicationVersion()));
    const bool helpWord = !words.isEmpty() && words.first() == QLatin1String("help");
    if (!helpWord && !words.contains(QLatin1String("--help")) && !words.contains(QLatin1String("-h")))
        return std::nullopt;
    // value() gives an empty string when the index is past the end, so a bare "help" has no topic
    // and gets the general usage. For "connect --last --help" the topic is word 0, "connect"; for
    // "help connect" it is word 1.
    QString topic = words.value(helpWord ? 1 : 0);
    // In "--help connect" the first word is the option itself, not a command, so the general usage
    // is shown instead of an error about an unknown command.
    if (topic == QLatin1String("--help") || topic == QLatin1String("-h"))
        topic.clear();
    // Only the "help" form is strict about extra words: "help connect status" is refused, while
    // "connect status --help" shows the help of connect.
    if (helpWord && words.size() > 2)
        return usageError(QStringLiteral("help: give at most one command"));
    if (!topic.isEmpty() && !isCliCommandWord(topic))
        return usageError(QStringLiteral("unknown command %1").arg(topic));
    return information(cliUsage(topic));
}

// Takes IPv4 and IPv6 literals. A host name gives false, as nothing is looked up here.
bool isIpAddress(const QString &text)
{
    QHostAddress address;
    return address.setAddress(text);
}

// "a.b.c.d" or "a.b.c.d/p", as the tunnel configuration reads it.
bool isIpv4Network(const QString &text)
{
    // Empty text and a second slash are turned down here, before parse() sees them. Its
    // V4FormatError becomes a plain false; another kind of exception would pass through to the
    // caller.
    if (text.isEmpty() || text.count(u'/') > 1)
        return false;
    try {
        detail::V4::parse(text);
        return true;
    } catch (const detail::V4FormatError &) {
        return false;
    }
}

// The comparison is exact, so "ON" or "true" gives nothing, which the caller reports as a usage
// error rather than taking it as off.
std::optional<bool> onOff(const QString &text)
{
    if (text == QLatin1String("on"))
        return true;
    if (text == QLatin1String("off"))
        return false;
    return std::nullopt;
}

// A number within [low, high] as parseDecimalInt reads it, or nothing.
std::optional<int> numberIn(const QString &text, int low, int high)
{
    const std::optional<int> value = parseDecimalInt(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

// Reads the options in whatever order they come and checks the choice of target only at the end,
// when the whole line has been seen.
CliParseResult parseConnect(WordReader &words, CliCommand command)
{
    // Counts how often a target was named, not which ones: "--region a --region b" reaches 2 and
    // is refused just like "--region a --last". --until and --json do not count.
    int targets = 0;
    while (!words.atEnd()) {
        const QString option = words.take();
        if (option == QLatin1String("--last")) {
            command.last = true;
            ++targets;
            continue;
        }
        if (option == QLatin1String("--json")) {
            command.json = true;
            continue;
        }
        if (option != QLatin1String("--region") && option != QLatin1String("--node")
            && option != QLatin1String("--until"))
            return usageError(QStringLiteral("connect: unknown option %1").arg(option));
        if (words.atEnd())
            return usageError(QStringLiteral("connect: %1 needs a value").arg(option));
        const QString value = words.take();
        if (option == QLatin1String("--until")) {
            if (value != QLatin1String("connected"))
                return usageError(QStringLiteral("connect: --until takes only \"connected\""));
            command.untilConnected = true;
        } else if (value.isEmpty()) {
            // An empty word, as a shell passes for "", would otherwise count as a target and leave
            // the command with nothing to connect to.
            return usageError(QStringLiteral("connect: %1 needs a value").arg(option));
        } else {
            (option == QLatin1String("--region") ? command.regionSlug : command.nodeId) = value;
            ++targets;
        }
    }
    if (targets != 1)
        return usageError(QStringLiteral("connect: give exactly one of --region, --node, --last"));
    return accepted(std::move(command));
}

// Sets the command word itself, because one name on the command line stands for several CliWord
// values. "split" and "dns" take a varying number of words and so are handled before the rule of
// exactly one value.
CliParseResult parseSettings(WordReader &words, CliCommand command)
{
    if (words.atEnd()) {
        command.word = CliWord::ShowSettings;
        return accepted(std::move(command));
    }
    const QString name = words.take();
    if (name == QLatin1String("split")) {
        if (words.atEnd())
            return usageError(QStringLiteral("settings split: give all, include or exclude"));
        const std::optional<SplitMode> mode = splitModeFromName(words.take());
        if (!mode)
            return usageError(QStringLiteral("settings split: give all, include or exclude"));
        command.word = CliWord::SetSplit;
        command.splitMode = *mode;
        // The list may be empty: "settings split include" is accepted with no networks. One bad
        // network refuses the whole line, so no partial list gets out.
        while (!words.atEnd()) {
            const QString network = words.take().trimmed();
            if (!isIpv4Network(network))
                return usageError(QStringLiteral("settings split: bad network \"%1\"").arg(network));
            command.networks.append(network);
        }
        return accepted(std::move(command));
    }
    if (name == QLatin1String("dns")) {
        if (words.remaining() < 1 || words.remaining() > 2)
            return usageError(QStringLiteral("settings dns: give PRIMARY [BACKUP]"));
        command.word = CliWord::SetDns;
        command.dnsPrimary = words.take();
        if (!words.atEnd())
            command.dnsBackup = words.take();
        // The primary address must be valid. An empty backup, whether left out or given as an
        // empty word, means there is none and is not checked.
        if (!isIpAddress(command.dnsPrimary)
            || (!command.dnsBackup.isEmpty() && !isIpAddress(command.dnsBackup)))
            return usageError(QStringLiteral("settings dns: give IP addresses"));
        return accepted(std::move(command));
    }
    // Runs before the name is known to be valid, so "settings foo" is told to give one value, and
    // only "settings foo 1" reaches the unknown setting message at the end.
    if (words.remaining() != 1)
        return usageError(QStringLiteral("settings %1: give one value").arg(name));
    const QString value = words.take();
    if (name == QLatin1String("keepalive") || name == QLatin1String("mtu")) {
        const bool keepalive = name == QLatin1String("keepalive");
        // 0 turns keepalive off and lets the tunnel choose its MTU.
        const std::optional<int> number = numberIn(value, 0, 65535);
        // The lower bound of 576 holds for mtu alone, and 0 is exempt from it: mtu 575 is refused,
        // mtu 0 and 576 pass, and keepalive 575 passes too. 65536 has already failed in numberIn()
        // for both.
        if (!number || (!keepalive && *number != 0 && *number < 576))
            return usageError(keepalive ? QStringLiteral("settings keepalive: give 0 to 65535 seconds")
                                        : QStringLiteral("settings mtu: give 0 or 576 to 65535 bytes"));
        command.word = keepalive ? CliWord::SetKeepalive : CliWord::SetMtu;
        command.number = *number;
        return accepted(std::move(command));
    }
    if (name == QLatin1String("kill-switch") || name == QLatin1String("leak-protection")) {
        const std::optional<bool> flag = onOff(value);
        if (!flag)
            return usageError(QStringLiteral("settings %1: give on or off").arg(name));
        command.word
            = name == QLatin1String("kill-switch") ? CliWord::SetKillSwitch : CliWord::SetLeakProtection;
        command.enabled = *flag;
        return accepted(std::move(command));
    }
    return usageError(QStringLiteral("settings: unknown setting %1").arg(name));
}

CliParseResult parseConfig(WordReader &words, CliCommand command)
{
    while (!words.atEnd()) {
        const QString option = words.take();
        // Recognised only to be refused with a reason; the general message about an unknown option
        // would not tell the user what to give instead.
        if (option == QLatin1String("--private-key"))
            return usageError(QStringLiteral("config: a key on the command line is visible to every user; "
                                             "give --private-key-file FILE, or - for standard input"));
        if (option != QLatin1String("--credentials") && option != QLatin1String("--private-key-file"))
            return usageError(QStringLiteral("config: unknown option %1").arg(option));
        if (words.atEnd())
            return usageError(QStringLiteral("config: %1 needs a value").arg(option));
        const QString value = words.take();
        // An option given twice keeps its last value. A "-" is stored like a file name, without
        // being read here.
        if (option == QLatin1String("--credentials"))
            command.credentialsFile = value;
        else
            command.privateKeyFile = value;
    }
    // Catches both a missing --credentials and one with an empty value. The private key file stays
    // optional, and an empty name means it was not given.
    if (command.credentialsFile.isEmpty())
        return usageError(QStringLiteral("config: --credentials FILE is required"));
    return accepted(std::move(command));
}

} // namespace

// Expects the arguments without the program's own name, since the first word left after
// --deployment is removed is read as the command.
CliParseResult parseCliArguments(const QStringList &arguments)
{
    CliCommand command;
    QStringList words;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // The option is taken out wherever it stands, so the command parsers never meet it:
        // "connect --deployment d.json --last" leaves "connect --last". If it is repeated, the
        // last file counts.
        if (arguments.at(i) != QLatin1String("--deployment")) {
            words.append(arguments.at(i));
            continue;
        }
        // This comes before the help request is looked at, so a --deployment without a file is an
        // error even on a line that also has --help.
        if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
            return usageError(QStringLiteral("--deployment needs a file"));
        command.deploymentFile = arguments.at(++i);
    }

    // Has to come before the command parsers, which would refuse --help as an unknown option or a
    // bad value.
    if (std::optional<CliParseResult> request = parseInformationRequest(words))
        return *request;

    WordReader reader(words);
    if (reader.atEnd())
        return usageError(QStringLiteral("no command given"));
    const QString word = reader.take();

    if (word == QLatin1String("login")) {
        if (reader.remaining() != 1)
            return usageError(QStringLiteral("login: give one e-mail address"));
        command.word = CliWord::Login;
        command.email = reader.take().trimmed();
        // A leading dash is refused so that a mistaken option is not taken for an address. The
        // form of the address is checked later, in runLogin().
        if (command.email.isEmpty() || command.email.startsWith(u'-'))
            return usageError(QStringLiteral("login: give one e-mail address"));
        return accepted(std::move(command));
    }
    if (word == QLatin1String("connect")) {
        command.word = CliWord::Connect;
        return parseConnect(reader, std::move(command));
    }
    if (word == QLatin1String("status")) {
        command.word = CliWord::Status;
        while (!reader.atEnd()) {
            const QString option = reader.take();
            if (option != QLatin1String("--json"))
                return usageError(QStringLiteral("status: unknown option %1").arg(option));
            command.json = true;
        }
        return accepted(std::move(command));
    }
    // The word is left unset here because parseSettings() chooses it from the name of the setting.
    if (word == QLatin1String("settings"))
        return parseSettings(reader, std::move(command));
    if (word == QLatin1String("config")) {
        command.word = CliWord::Config;
        return parseConfig(reader, std::move(command));
    }

    // Commands that consist of their word alone. A further one needs only a line here, besides its
    // usage entry and its place in the two switches below.
    static const QList<std::pair<QLatin1String, CliWord>> plainWords {
        {QLatin1String("logout"), CliWord::Logout},   {QLatin1String("regions"), CliWord::Regions},
        {QLatin1String("servers"), CliWord::Servers}, {QLatin1String("disconnect"), CliWord::Disconnect},
        {QLatin1String("diagnose"), CliWord::Diagnose},
    };
    for (const auto &[name, plainWord] : plainWords) {
        if (word != name)
            continue;
        if (!reader.atEnd())
            return usageError(QStringLiteral("%1 takes no arguments").arg(word));
        command.word = plainWord;
        return accepted(std::move(command));
    }
    return usageError(QStringLiteral("unknown command %1").arg(word));
}

// The switch has no default label, so a compiler that warns about unhandled enumerators points
// here when a CliWord is added.
bool changesTunnelOrSignIn(CliWord word)
{
    switch (word) {
    case CliWord::Login:
    case CliWord::Logout:
    case CliWord::Connect:
    case CliWord::Disconnect:
        return true;
    case CliWord::Regions:
    case CliWord::Servers:
    case CliWord::Status:
    case CliWord::Diagnose:
    case CliWord::ShowSettings:
    case CliWord::SetKeepalive:
    case CliWord::SetMtu:
    case CliWord::SetDns:
    case CliWord::SetSplit:
    case CliWord::SetKillSwitch:
    case CliWord::SetLeakProtection:
    case CliWord::Config:
        return false;
    }
    return false;
}

// A value not listed counts as reaching the network, the opposite of the fallback in
// changesTunnelOrSignIn(). Status and Diagnose are true here although they change neither tunnel
// nor sign-in.
bool reachesTheNetwork(CliWord word)
{
    switch (word) {
    case CliWord::Login:
    case CliWord::Logout:
    case CliWord::Regions:
    case CliWord::Servers:
    case CliWord::Connect:
    case CliWord::Disconnect:
    case CliWord::Status:
    case CliWord::Diagnose:
        return true;
    case CliWord::ShowSettings:
    case CliWord::SetKeepalive:
    case CliWord::SetMtu:
    case CliWord::SetDns:
    case CliWord::SetSplit:
    case CliWord::SetKillSwitch:
    case CliWord::SetLeakProtection:
    case CliWord::Config:
        return false;
    }
    return true;
}

namespace {

struct CommandUsage {
    QLatin1String word;
    // A line break separates alternative forms, and cliUsage() depends on it to indent them or to
    // put the program name before each one.
    QLatin1String synopsis; // the lines after "talvik-cli [--deployment FILE] "
    QString (AppLocalizations::*summary)() const; // in the current language
};

const QList<CommandUsage> &commandUsages()
{
    // Built once, yet not tied to a language: it holds pointers to the text methods, which
    // cliUsage() calls each time. The general help lists the commands in this order.
    static const QList<CommandUsage> usages {
        {QLatin1String("login"), QLatin1String("login EMAIL"), &AppLocalizations::cliHelpLogin},
        {QLatin1String("logout"), QLatin1String("logout"), &AppLocalizations::cliHelpLogout},
        {QLatin1String("regions"), QLatin1String("regions"), &AppLocalizations::cliHelpRegions},
        {QLatin1String("servers"), QLatin1String("servers"), &AppLocalizations::cliHelpServers},
        {QLatin1String("connect"),
         QLatin1String("connect --region SLUG | --node ID | --last [--until connected] [--json]"),
         &AppLocalizations::cliHelpConnect},
        {QLatin1String("disconnect"), QLatin1String("disconnect"), &AppLocalizations::cliHelpDisconnect},
        {QLatin1String("status"), QLatin1String("status [--json]"), &AppLocalizations::cliHelpStatus},
        {QLatin1String("diagnose"), QLatin1String("diagnose"), &AppLocalizations::cliHelpDiagnose},
        {QLatin1String("settings"),
         QLatin1String("settings\n"
                       "settings keepalive SECONDS | mtu BYTES | dns PRIMARY [BACKUP]\n"
                       "settings split all|include|exclude [NETWORK ...]\n"
                       "settings kill-switch on|off | leak-protection on|off"),
         &AppLocalizations::cliHelpSettings},
        {QLatin1String("config"), QLatin1String("config --credentials FILE [--private-key-file FILE|-]"),
         &AppLocalizations::cliHelpConfig},
    };
    return usages;
}

} // namespace

// Looks in the usage table, not in the parser. "help" has no entry, so "help help" is reported as
// an unknown command.
bool isCliCommandWord(const QString &word)
{
    const QList<CommandUsage> &usages = commandUsages();
    return std::any_of(usages.cbegin(), usages.cend(), [&word](const CommandUsage &usage) {
        return usage.word == word;
    });
}

// Gives the help of one command, or the general help when the word is empty or has no entry. Both
// end with the exit codes.
QString cliUsage(const QString &word)
{
    const AppLocalizations &texts = l10n();
    const QString exitCodes = texts.cliHelpExitCodes() + u'\n';
    const QString prefix = QStringLiteral("talvik-cli [--deployment FILE] ");
    for (const CommandUsage &usage : commandUsages()) {
        if (usage.word != word)
            continue;
        QString text = texts.cliHelpUsage() + QStringLiteral(":\n");
        // For "settings" the synopsis splits into four lines, and each gets the prefix so that it
        // can be read as a complete command line.
        for (const QString &line : QString(usage.synopsis).split(u'\n'))
            text += QStringLiteral("  ") + prefix + line + u'\n';
        return text + u'\n' + (texts.*usage.summary)() + QStringLiteral("\n\n") + exitCodes;
    }
    QString text = texts.cliHelpUsage()
                   + QStringLiteral(": talvik-cli [--deployment FILE] COMMAND [ARGUMENTS]\n"
                                    "       talvik-cli [COMMAND] --help | help [COMMAND] | --version\n\n")
                   + texts.cliHelpCommands() + QStringLiteral(":\n");
    // Line breaks inside an entry are followed by the same indent as its first line, two spaces
    // for the synopsis and six for the summary. Both texts go into one arg() call, so a percent
    // sign with a digit in the first is not replaced by the second.
    for (const CommandUsage &usage : commandUsages())
        text += QStringLiteral("  %1\n      %2\n")
                    .arg(QString(usage.synopsis).replace(u'\n', QStringLiteral("\n  ")),
                         (texts.*usage.summary)().replace(u'\n', QStringLiteral("\n      ")));
    return text + u'\n' + texts.cliHelpOptions() + QStringLiteral(":\n")
           + QStringLiteral("  --deployment FILE  %1\n"
                            "  -h, --help         %2\n"
                            "  --version          %3\n\n")
                 .arg(texts.cliHelpOptionDeployment(), texts.cliHelpOptionHelp(),
                      texts.cliHelpOptionVersion())
           + exitCodes;
}

} // namespace talvik
