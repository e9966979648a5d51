/*
 * Carries a parsed command to the function that runs it and turns an exception from there into an
 * error line and exit code 1. The exception is first worded by cliFailureMessage; the network
 * probe then gets both the exception and that wording, and its answer is written by cliFailure. A
 * command can also report a failure itself through cliFailure and return the code it gives.
 * Nothing is remembered here between calls: the container and the streams are passed in.
 */
#include "cli/cli_commands.h"

#include "api/request_failure.h"
#include "app/app_container.h"
#include "app/wait_for.h"
#include "l10n/l10n.h"
#include "platform/secure_store.h"
#include "platform/tunnel_plugin.h"
#include "services/auth_notifier.h"
#include "services/network_probe.h"
#include "services/wg_config.h"

#include <QEventLoop>
#include <QTimer>

namespace talvik {

int cliFailure(CliIo &io, const QString &message)
{
    io.err << message << '\n';
    // Sent at once because the process may not be about to end: after a failed disconnect,
    // runConnect reports here and can still wait for its attempt.
    io.err.flush();
    return 1;
}

QString cliFrontEndBusyMessage(const QString &holderRole)
{
    // An empty or unknown role gets the command-line wording.
    return holderRole == QLatin1String("client") ? l10n().cliErrorClientRunning() : l10n().cliErrorCliRunning();
}

QString cliFailureMessage(std::exception_ptr failure)
{
    const AppLocalizations &texts = l10n();
    try {
        // Rethrown so that the handlers below can choose the text by type. The pointer must hold
        // an exception; a null one is undefined behaviour.
        std::rethrow_exception(failure);
    } catch (const SecureStoreMissing &) {
        // Said as the client says it: what is missing and how to get it.
        return AuthNotifier::parseError(std::current_exception());
    } catch (const SecureStoreError &) {
        return texts.cliErrorSecureStore();
    } catch (const TunnelPluginUnavailable &) {
        return texts.helperNotRunning();
    } catch (const UnsafeConfigValue &unsafe) {
        return unsafe.kind() == UnsafeConfigValue::Kind::DnsSetting ? texts.vpnErrorUnsafeDnsSetting()
                                                                    : texts.vpnErrorUnsafeCredentials();
    } catch (...) {
        // Request failures and anything else get the sign-in steps' wording.
        return AuthNotifier::parseError(std::current_exception());
    }
}

void cliWaitUntil(const std::function<bool()> &condition)
{
    // Checked before the loop starts, so a condition that already holds costs no 20 ms wait.
    if (condition())
        return;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(20);
    loop.exec();
}

int runCliCommand(const CliCommand &command, AppContainer &container, CliIo &io)
{
    // Stays 1 if the word matches no case.
    int code = 1;
    try {
        switch (command.word) {
        case CliWord::Login:
            code = runLogin(command, container, io);
            break;
        case CliWord::Logout:
            code = runLogout(container);
            break;
        case CliWord::Regions:
        case CliWord::Servers:
            code = runRecordList(command.word, container, io);
            break;
        case CliWord::Connect:
            code = runConnect(command, container, io);
            break;
        case CliWord::Disconnect:
            code = runDisconnect(container, io);
            break;
        case CliWord::Status:
            code = runStatus(command, container, io);
            break;
        case CliWord::Diagnose:
            code = runDiagnose(container, io);
            break;
        case CliWord::Config:
            code = runConfig(command, container, io);
            break;
        case CliWord::ShowSettings:
        case CliWord::SetKeepalive:
        case CliWord::SetMtu:
        case CliWord::SetDns:
        case CliWord::SetSplit:
        case CliWord::SetKillSwitch:
        case CliWord::SetLeakProtection:
            code = runSettings(command, container, io);
            break;
        }
    } catch (...) {
        // A backend out of reach is diagnosed as the client does: where the
        // network breaks, in one sentence.
        const std::exception_ptr failure = std::current_exception();
        const QString message
            = talvik::waitFor(container.networkProbe().explain(failure, cliFailureMessage(failure)));
        code = cliFailure(io, message);
    }
    // Commands such as runConfig leave their output in the stream's buffer, so both streams are
    // emptied before the exit code goes back.
    io.out.flush();
    io.err.flush();
    return code;
}

} // namespace talvik
