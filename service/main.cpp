// talvik-service: the local HTTPS/JSON stand-in of the VPN service's backend.

#include "api_router.h"
#include "command_line.h"
#include "config.h"
#include "flag_images.h"
#include "http_frontend.h"
#include "logger.h"
#include "mailbox.h"
#include "node_provisioner.h"

#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <semaphore.h>

using namespace talvik::service;

namespace {

// Signal handlers may only do async-signal-safe things; posting a semaphore
// is one of them.
sem_t g_shutdown;

// Runs for SIGINT and SIGTERM. It only wakes main, which then logs and stops the servers in normal
// context, where locks and memory allocation are allowed.
void onSignal(int)
{
    sem_post(&g_shutdown);
}

// Gives a refused start one form, a line on stderr and exit status 2. Callers return the value
// instead of calling exit, so main's local objects are still destroyed.
int fail(const QString &message)
{
    std::fprintf(stderr, "talvik-service: %s\n", message.toLocal8Bit().constData());
    return 2;
}

} // namespace

// Options, files, certificate and ports are settled before the first front end starts, so a start
// that fails there has served no request. Later objects use earlier ones, so the declaration order
// is also the lifetime order: the router outlives both front ends.
int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QString error;
    const auto options = parseCommandLine(arguments, &error);
    if (!options) {
        // parseCommandLine reports a request for help as the error text "help". That is a success,
        // so the usage goes to stdout with status 0.
        if (error == QLatin1String("help")) {
            std::fputs(usageText().toLocal8Bit().constData(), stdout);
            return 0;
        }
        std::fputs(usageText().toLocal8Bit().constData(), stderr);
        return fail(error);
    }

    auto config = loadConfigFile(options->configFile, &error);
    if (!config)
        return fail(error);
    // The command line wins over the configuration file, so both overrides have to come before the
    // router is built from config.
    if (options->accessTokenLifetimeSeconds)
        config->auth.accessTokenLifetimeSeconds = *options->accessTokenLifetimeSeconds;
    if (!options->adminTokenFile.isEmpty()) {
        QFile tokenFile(options->adminTokenFile);
        if (!tokenFile.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1").arg(options->adminTokenFile));
        // Trimming removes a final newline, which would make the comparison with the x-admin-token
        // header fail. An empty file leaves the token empty, and the router then answers admin
        // paths with 404.
        config->adminToken = QString::fromUtf8(tokenFile.read(4096)).trimmed();
    }

    Logger logger(stderr, !options->quiet);
    SystemClock clock;
    FileMailbox mailbox(options->mailboxDirectory, &logger);
    CommandNodeProvisioner provisioner(&logger);
    ApiRouter router(*config, clock, mailbox, provisioner, &logger);
    if (!options->stateFile.isEmpty() && !router.useStateFile(options->stateFile, &error))
        return fail(QStringLiteral("state file %1: %2").arg(options->stateFile, error));

    std::optional<FlagImages> flags;
    if (!options->flagsDirectory.isEmpty()) {
        flags = FlagImages::load(options->flagsDirectory, &error);
        if (!flags)
            return fail(QStringLiteral("flags: %1").arg(error));
    }

    HttpFrontend https(router, &logger, TlsFiles {options->certificateFile, options->keyFile});
    https.serveFlags(flags ? &*flags : nullptr);
    if (!https.isValid())
        return fail(QStringLiteral("cannot use the certificate or key: %1").arg(https.error()));
    if (https.bind(options->listen.host, options->listen.port) < 0)
        return fail(QStringLiteral("cannot listen on %1:%2")
                        .arg(QString::fromStdString(options->listen.host))
                        .arg(options->listen.port));

    std::unique_ptr<HttpFrontend> http;
    if (options->httpListen) {
        http = std::make_unique<HttpFrontend>(router, &logger, std::nullopt);
        http->serveFlags(flags ? &*flags : nullptr);
        if (http->bind(options->httpListen->host, options->httpListen->port) < 0)
            return fail(QStringLiteral("cannot listen on %1:%2")
                            .arg(QString::fromStdString(options->httpListen->host))
                            .arg(options->httpListen->port));
    }

    // The semaphore must be initialised before the handlers are installed, because a signal may
    // arrive right after that.
    sem_init(&g_shutdown, 0, 0);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    https.start();
    if (http)
        http->start();
    // Tests and scripts wait for these lines, so they go to stdout, flushed.
    std::printf("listening on %s\n", https.url().toLocal8Bit().constData());
    if (http)
        std::printf("listening on %s\n", http->url().toLocal8Bit().constData());
    std::fflush(stdout);

    // A handled signal can make sem_wait return early with EINTR; the loop waits again and then
    // finds the count the handler posted.
    while (sem_wait(&g_shutdown) != 0) { }
    logger.info(QStringLiteral("shutting down"));
    if (http)
        http->stop();
    https.stop();
    return 0;
}
