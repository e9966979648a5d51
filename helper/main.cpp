// talvik-helper: the privileged daemon that runs the tunnel adapter Talvik0
// and the client's firewall rules on Linux, reached over a Unix socket.

#include "firewall.h"
#include "helper_options.h"
#include "netlink.h"
#include "server.h"
#include "tunnel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

const char kUsage[] = "usage: talvik-helper [--config FILE] [--socket PATH] [--allow-uid N]...\n"
                      "                     [--socket-group NAME|GID] [--dns auto|report]\n"
                      "Runs the tunnel adapter Talvik0 and the client's firewall rules for the\n"
                      "users and the group allowed in /etc/talvik/helper.conf (see talvik-helper(8)).\n";

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = write(g_signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char **argv)
{
    using namespace talvik::helper;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talvik-helper"));
    qSetMessagePattern(QStringLiteral("talvik-helper: %{if-warning}warning: %{endif}%{message}"));

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    HelperOptions options;
    try {
        options = parseCommandLine(arguments);
    } catch (const OptionsError &error) {
        std::fprintf(stderr, "talvik-helper: %s\n%s", error.what(), kUsage);
        return 2;
    }
    if (geteuid() != 0)
        qWarning() << "not running as root: adapter and firewall changes will fail without CAP_NET_ADMIN";

    // SIGTERM and SIGINT end the event loop, so the tunnel is taken down.
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return 1;
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    QtProcessRunner runner;
    NetlinkRouting routing;
    TunnelOptions tunnelOptions;
    tunnelOptions.dns = options.dns;
    tunnelOptions.srcValidMarkRecord = QFileInfo(options.socketPath).dir().filePath(QStringLiteral("src_valid_mark.saved"));
    Tunnel tunnel(runner, routing, tunnelOptions);
    // An earlier run that did not end cleanly leaves its rules, routes and
    // possibly the adapter: nobody manages them any more.
    tunnel.removeLeftovers();
    Firewall firewall(runner, routing, tunnel, options.backend);
    firewall.load();

    Server server(options, tunnel, firewall);
    try {
        server.listen();
    } catch (const OptionsError &error) {
        qCritical().noquote() << error.what();
        return 1;
    }
    const int result = QCoreApplication::exec();
    tunnel.stop();
    qInfo() << "stopped";
    return result;
}
