#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace talvik::service {

struct ListenAddress {
    std::string host;
    int port = 0;
};

struct Options {
    QString configFile;
    ListenAddress listen {"127.0.0.1", 8443};
    std::optional<ListenAddress> httpListen;
    QString certificateFile;
    QString keyFile;
    QString mailboxDirectory;
    QString stateFile;
    QString flagsDirectory; // empty: no flag pictures
    // The admin token is read from a file only: on the command line every
    // local user could read it in the process list.
    QString adminTokenFile;
    std::optional<int> accessTokenLifetimeSeconds;
    bool quiet = false;
};

// "127.0.0.1:8443", "[::1]:0", "localhost:443"; port 0 asks for a free port.
std::optional<ListenAddress> parseListenAddress(const QString &text);

// Parses the arguments (without the program name). Gives nothing and an
// error text for unknown options, missing values or missing required
// options; `error` is "help" when --help was asked for.
std::optional<Options> parseCommandLine(const QStringList &arguments, QString *error);

QString usageText();

} // namespace talvik::service
