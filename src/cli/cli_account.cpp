// Words of the account: login, logout.

#include "cli/cli_commands.h"

#include "app/app_container.h"
#include "app/wait_for.h"
#include "l10n/l10n.h"
#include "services/auth_notifier.h"
#include "services/sign_in_input.h"

namespace talvik {

namespace {

// The sign-in state once the start-up session restore has ended.
AuthNotifier &restoredAuth(AppContainer &container)
{
    AuthNotifier &auth = container.authStateProvider();
    cliWaitUntil([&auth] { return !auth.isRestoring(); });
    return auth;
}

} // namespace

int runLogin(const CliCommand &command, AppContainer &container, CliIo &io)
{
    // Refused as the sign-in screen refuses it, before anything is sent.
    if (!isValidEmail(command.email.trimmed()))
        return cliFailure(io, l10n().loginErrorInvalidEmail());
    AuthNotifier &auth = restoredAuth(container);
    const std::optional<QString> refusal = talvik::waitFor(auth.requestEmailCode(command.email));
    if (refusal)
        return cliFailure(io, *refusal);

    io.err << l10n().cliPromptCode();
    io.err.flush();
    const std::optional<QString> line = io.readLine();
    const QString code = line.value_or(QString()).trimmed();
    if (code.isEmpty())
        return cliFailure(io, l10n().cliErrorNoCode());

    const bool signedIn = talvik::waitFor(auth.loginWithEmailCode(command.email, code));
    if (!signedIn)
        return cliFailure(io, auth.state().error().value_or(l10n().authErrorGeneric()));
    return 0;
}

int runLogout(AppContainer &container)
{
    AuthNotifier &auth = restoredAuth(container);
    talvik::waitFor(auth.logout());
    return 0;
}

} // namespace talvik
