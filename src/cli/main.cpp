// The command-line front end: the client's core without its window.

#include "api/tls_trust.h"
#include "app/app_container.h"
#include "app/platform_services.h"
#include "app/single_instance.h"
#include "cli/cli_arguments.h"
#include "cli/cli_commands.h"
#include "l10n/l10n.h"
#include "platform/deployment_settings.h"
#include "platform/qt/qt_system_info.h"
#include "platform/qt/settings_preferences_store.h"

#include "deployment_defaults.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace talvik;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Talvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Talvik VPN"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALVIK_APPLICATION_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);

    // The language first: the help, too, follows the client's setting.
    const QString localeChoice = loadSavedLocaleChoice(SettingsPreferencesStore(), QtSystemInfo());

    const CliParseResult parsed = parseCliArguments(QCoreApplication::arguments().mid(1));
    if (parsed.information) {
        out << *parsed.information;
        return 0;
    }
    if (!parsed.command) {
        err << "talvik-cli: " << parsed.problem << "\nTry 'talvik-cli --help'.\n";
        return 2;
    }
    const CliCommand &command = *parsed.command;

    // --deployment stands for the variable the client reads its deployment
    // settings from.
    if (!command.deploymentFile.isEmpty())
        qputenv(DeploymentSettings::overrideVariable, command.deploymentFile.toLocal8Bit());

    PlatformServices platform;
    try {
        platform = systemPlatform();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "talvik-cli: %s\n", error.what());
        return 1;
    }
    // TLS starts beside the keychain's reads; a development CA named by the
    // deployment settings joins the system's roots there. A word that stays
    // on this computer does not load it (nor wait for it on its way out).
    if (reachesTheNetwork(command.word))
        startTlsInBackground(platform.deployment.extraCaFile, "talvik-cli");

    AppContainer container(std::move(platform));
    container.overrideLocaleChoice(localeChoice);

    // Words that change the tunnel or the sign-in never run beside the client
    // or another such command: two front ends would fight over one tunnel.
    SingleInstance frontEndLock(QStringLiteral("cli"));
    if (changesTunnelOrSignIn(command.word) && !frontEndLock.tryAcquire()) {
        err << cliFrontEndBusyMessage(frontEndLock.holderRole()) << '\n';
        return 1;
    }

    CliIo io {out, err, [&in]() -> std::optional<QString> {
                  QString line;
                  if (!in.readLineInto(&line))
                      return std::nullopt;
                  return line;
              }};
    return runCliCommand(command, container, io);
}
