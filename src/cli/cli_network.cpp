// talvik-cli diagnose: where the network breaks, as the client itself would
// find it after a failed backend request.

#include "cli/cli_commands.h"

#include "app/app_container.h"
#include "app/wait_for.h"
#include "services/network_probe.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace talvik {

namespace {

// These words are the values of the "network" field that diagnose prints, so renaming one changes
// the output callers read.
QString statusName(NetworkStatus status)
{
    switch (status) {
    case NetworkStatus::Online:
        return QStringLiteral("online");
    case NetworkStatus::Offline:
        return QStringLiteral("offline");
    case NetworkStatus::ApiUnreachable:
        return QStringLiteral("api_unreachable");
    case NetworkStatus::StaleTunnel:
        return QStringLiteral("stale_tunnel");
    }
    // Reached by a value outside the four cases, which then prints as an empty string.
    return QString();
}

} // namespace

// Gives 0 whatever the check finds, since an offline network is a result here and not a failure;
// scripts must read the "network" field. An exception from the check goes on to runCliCommand.
int runDiagnose(AppContainer &container, CliIo &io)
{
    const NetworkStatus status = talvik::waitFor(container.networkProbe().check());
    const QJsonObject json {{QStringLiteral("network"), statusName(status)},
                            {QStringLiteral("message"), NetworkProbe::describe(status)}};
    io.out << QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)) << '\n';
    return 0;
}

} // namespace talvik
