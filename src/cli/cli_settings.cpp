// Words of the stored settings: settings, config.

#include "cli/cli_commands.h"

#include "app/app_container.h"
#include "app/wait_for.h"
#include "l10n/l10n.h"
#include "models/model_error.h"
#include "models/wg_credentials.h"
#include "platform/secure_store.h"
#include "services/auth_service.h"
#include "services/device_keys.h"
#include "services/security_service.h"
#include "services/vpn_settings.h"
#include "services/wg_config.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace talvik {

namespace {

// The first line of the file, or of standard input for "-", trimmed; nothing
// when it cannot be read.
std::optional<QString> readKeyLine(const QString &source, CliIo &io)
{
    if (source == QLatin1String("-")) {
        // The end of input gives nothing, while a blank line gives an empty string, so the caller
        // can tell a missing line from an empty key.
        const std::optional<QString> line = io.readLine();
        return line ? std::optional<QString>(line->trimmed()) : std::nullopt;
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 4096 bytes are read, however long the line is. An empty file gives an empty string,
    // not "nothing", and is left to the caller's key check.
    return QString::fromUtf8(file.readLine(4096)).trimmed();
}

// The values are all read before anything is written, so a read that throws leaves no partial
// object on standard output. QJsonObject keeps its keys sorted, so the printed order is
// alphabetical and not the order listed below.
int showSettings(AppContainer &container, CliIo &io)
{
    const VpnSettings settings = talvik::waitFor(container.vpnSettingsService().read());
    SecurityService &security = container.securityService();
    const bool killSwitch = talvik::waitFor(security.killSwitchEnabled());
    const bool leakProtection = talvik::waitFor(security.leakProtectionEnabled());
    const QJsonObject json {
        {QStringLiteral("keepalive"), settings.keepaliveSec()},
        {QStringLiteral("mtu"), settings.mtu()},
        {QStringLiteral("dns_primary"), settings.dnsPrimary()},
        {QStringLiteral("dns_backup"), settings.dnsBackup()},
        {QStringLiteral("split_mode"), splitModeName(settings.splitMode())},
        {QStringLiteral("split_networks"), QJsonArray::fromStringList(settings.splitSubnets())},
        {QStringLiteral("kill_switch"), killSwitch},
        {QStringLiteral("leak_protection"), leakProtection},
    };
    io.out << QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)) << '\n';
    return 0;
}

// The security service keeps a failed write to itself; reading the flag back
// from the store tells whether it was kept.
void storeFlag(AppContainer &container, const QString &key, bool enabled)
{
    SecurityService &security = container.securityService();
    // Any key other than the kill switch's is taken for leak protection, so callers must pass one
    // of the two.
    if (key == QString(kKillSwitchKey))
        talvik::waitFor(security.setKillSwitch(enabled));
    else
        talvik::waitFor(security.setLeakProtection(enabled));
    const std::optional<QString> stored = talvik::waitFor(container.platform().secureStore->read(key));
    // A missing entry equals neither text and so counts as not kept. For example, with enabled
    // true, a stored "1" passes, while "0" or no entry leads to the exception.
    const bool kept = stored == (enabled ? QStringLiteral("1") : QStringLiteral("0"));
    // cliFailureMessage has a text of its own for this type, and runCliCommand ends with exit code
    // 1.
    if (!kept)
        throw SecureStoreError("the protection flag was not stored");
}

} // namespace

// Every setter is waited for before the 0 is returned, so an exception it throws reaches
// runCliCommand and is not lost. The values come from the parsed command and are handed on
// unchanged.
int runSettings(const CliCommand &command, AppContainer &container, CliIo &io)
{
    VpnSettingsService &settings = container.vpnSettingsService();
    switch (command.word) {
    case CliWord::SetKeepalive:
        talvik::waitFor(settings.setKeepalive(command.number));
        return 0;
    case CliWord::SetMtu:
        talvik::waitFor(settings.setMtu(command.number));
        return 0;
    case CliWord::SetDns:
        talvik::waitFor(settings.setDns(command.dnsPrimary, command.dnsBackup));
        return 0;
    case CliWord::SetSplit:
        talvik::waitFor(settings.setSplit(command.splitMode, command.networks));
        return 0;
    case CliWord::SetKillSwitch:
    case CliWord::SetLeakProtection:
        // Stored before the controller starts, because the adoption works from the flags. If
        // storeFlag throws, the controller is not started and the rules in force are not touched
        // by this command.
        storeFlag(container,
                  QString(command.word == CliWord::SetKillSwitch ? kKillSwitchKey : kLeakProtectionKey),
                  command.enabled);
        // A tunnel that runs gets the rules the flags now ask for at once:
        // its adoption puts them in force.
        startTunnelController(container);
        return 0;
    // Takes ShowSettings, the one word runCliCommand sends here without a case above.
    default:
        return showSettings(container, io);
    }
}

// The credentials are checked before the key is fetched, so a bad file ends the command without
// using up a line of standard input or opening the stored key. Standard output gets nothing until
// every check has passed, which keeps a redirected configuration free of error text.
int runConfig(const CliCommand &command, AppContainer &container, CliIo &io)
{
    const AppLocalizations &texts = l10n();
    QFile file(command.credentialsFile);
    if (!file.open(QIODevice::ReadOnly))
        return cliFailure(io, texts.cliErrorReadFile(command.credentialsFile));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Malformed JSON gives a null document, so this one test refuses broken text, an empty file
    // and a top-level array alike.
    if (!document.isObject())
        return cliFailure(io, texts.cliErrorBadCredentials(command.credentialsFile));
    WgCredentials credentials;
    try {
        credentials = WgCredentials::fromJson(document.object());
    } catch (const ModelError &) {
        // Valid JSON with the wrong fields gets the same message as broken JSON. Other exception
        // types are left to runCliCommand.
        return cliFailure(io, texts.cliErrorBadCredentials(command.credentialsFile));
    }

    std::optional<QString> privateKey;
    if (command.privateKeyFile.isEmpty()) {
        privateKey = talvik::waitFor(container.authService().privateKey());
        // A missing key and an empty one are treated alike.
        if (!privateKey || privateKey->isEmpty())
            return cliFailure(io, texts.cliErrorNoDeviceKey());
    } else {
        privateKey = readKeyLine(command.privateKeyFile, io);
        if (!privateKey)
            return cliFailure(io, texts.cliErrorReadFile(command.privateKeyFile));
        // A key the tunnel accepts: 32 bytes in standard Base64.
        if (!deviceKeyPairFromStored(*privateKey))
            return cliFailure(io, texts.cliErrorBadPrivateKey());
    }

    const VpnSettings settings = talvik::waitFor(container.vpnSettingsService().read());
    // The text holds the private key and goes to standard output alone. It is built whole before
    // the stream receives it, so an exception from the builder prints no part of it.
    io.out << buildWgConfig(credentials, *privateKey, settings);
    return 0;
}

} // namespace talvik
