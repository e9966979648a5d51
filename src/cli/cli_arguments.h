#pragma once

#include "services/vpn_settings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace talvik {

// The words of the command-line front end.
enum class CliWord {
    Login,
    Logout,
    Regions,
    Servers,
    Connect,
    Disconnect,
    Status,
    Diagnose,
    ShowSettings,
    SetKeepalive,
    SetMtu,
    SetDns,
    SetSplit,
    SetKillSwitch,
    SetLeakProtection,
    Config,
};

// One command line, checked and taken apart. Only the fields of its word are set.
struct CliCommand {
    CliWord word = CliWord::Status;
    // --deployment FILE, accepted anywhere; empty when not given.
    QString deploymentFile;

    QString email; // login

    // connect: exactly one of region, node or last.
    QString regionSlug;
    QString nodeId;
    bool last = false;
    bool untilConnected = false;
    bool json = false; // connect, status: JSON lines instead of text

    int number = 0; // keepalive seconds, MTU bytes
    QString dnsPrimary;
    QString dnsBackup; // empty when not given
    SplitMode splitMode = SplitMode::All;
    QStringList networks;
    bool enabled = false; // kill-switch, leak-protection

    QString credentialsFile; // config
    // config: where to read the private key, "-" for standard input; empty
    // for the stored key. Never the key itself: a command line is visible to
    // every user in the process list.
    QString privateKeyFile;
};

// A command; or a text for standard output that answers --help, -h, help or
// --version (exit code 0); or, for a usage error, what is wrong with the line.
struct CliParseResult {
    std::optional<CliCommand> command;
    QString problem;
    std::optional<QString> information;
};

// Parses the arguments after the program name.
CliParseResult parseCliArguments(const QStringList &arguments);

// Whether the word changes the tunnel or the sign-in: such words take the
// front ends' single-instance lock; the others only read or store settings.
bool changesTunnelOrSignIn(CliWord word);

// Whether the word may talk to the backend or another server; the settings
// words and "config" only read and write this computer's settings and files.
bool reachesTheNetwork(CliWord word);

// The usage of one command word ("connect", "settings", ...), or of the whole
// program for an empty word: printed for help and with a usage error.
QString cliUsage(const QString &word = QString());

// Whether the word is a command of the program.
bool isCliCommandWord(const QString &word);

} // namespace talvik
