#pragma once

#include "cli/cli_arguments.h"

#include <QString>
#include <QTextStream>

#include <exception>
#include <functional>
#include <optional>

namespace talvik {

class AppContainer;
class VpnNotifier;

// Where a command writes and reads: standard output and error, and one line of
// standard input at a time (nothing at its end).
struct CliIo {
    QTextStream &out;
    QTextStream &err;
    std::function<std::optional<QString>()> readLine;
};

// Runs one command against the container and gives the exit code: 0 on
// success, 1 on a failure, whose message (in the current language) went to
// the error stream.
int runCliCommand(const CliCommand &command, AppContainer &container, CliIo &io);

// The groups of words; each gives the exit code and may throw, the caller
// turning an exception into a message.
int runLogin(const CliCommand &command, AppContainer &container, CliIo &io); // cli_account.cpp
int runLogout(AppContainer &container);
int runRecordList(CliWord word, AppContainer &container, CliIo &io); // cli_lists.cpp
int runConnect(const CliCommand &command, AppContainer &container, CliIo &io); // cli_tunnel.cpp
int runDisconnect(AppContainer &container, CliIo &io);
int runStatus(const CliCommand &command, AppContainer &container, CliIo &io);
int runDiagnose(AppContainer &container, CliIo &io); // cli_network.cpp
int runSettings(const CliCommand &command, AppContainer &container, CliIo &io); // cli_settings.cpp
int runConfig(const CliCommand &command, AppContainer &container, CliIo &io);

// The tunnel controller after its start-up steps: a tunnel left running is
// adopted with its firewall rules put in force, or, when none runs, rules a
// crashed run left behind are removed (cli_tunnel.cpp).
VpnNotifier &startTunnelController(AppContainer &container);

// The refusal when another front end holds the lock, by the holder's role
// ("client", "cli" or empty), in the current language.
QString cliFrontEndBusyMessage(const QString &holderRole);
// Writes the message and a line break to the error stream; gives 1.
int cliFailure(CliIo &io, const QString &message);
// The user's message for an exception of a command, in the current language.
QString cliFailureMessage(std::exception_ptr failure);
// Runs the event loop until the condition holds (checked now and then).
void cliWaitUntil(const std::function<bool()> &condition);

} // namespace talvik
