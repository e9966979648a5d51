/*
 * Makes a folder ready to hold secrets, or throws with a localized message. prepare reads the
 * folder's facts once, then either creates it with the descriptor or checks what is there and
 * resets it to that same descriptor.
 */
#include "platform/windows/protected_folder.h"

#include "l10n/l10n.h"
#include "platform/windows/folder_security.h"

#include <QString>

namespace talvik::protected_folder {

namespace {

const QLatin1String kSystemSid("S-1-5-18");
const QLatin1String kAdministratorsSid("S-1-5-32-544");

[[noreturn]] void refuse(const QString &reason)
{
    throw ProtectedFolderError(reason.toStdString());
}

} // namespace

QString descriptor()
{
    return QStringLiteral("O:BAG:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)");
}

void prepare(FolderSecurity &security, const QString &path)
{
    const FolderFacts facts = security.factsOf(path);
    if (!facts.exists) {
        if (!security.create(path, descriptor()))
            refuse(l10n().text("vpn_error_tunnel_folder_unprepared").arg(path));
        return;
    }
    // This check must come before secure, which would overwrite the owner it tests. An empty owner
    // SID matches neither account and is refused.
    if (facts.reparsePoint || (facts.ownerSid != kSystemSid && facts.ownerSid != kAdministratorsSid))
        refuse(l10n().text("vpn_error_tunnel_folder_untrusted").arg(path));
    if (!security.secure(path, descriptor()))
        refuse(l10n().text("vpn_error_tunnel_folder_unprepared").arg(path));
}

} // namespace talvik::protected_folder
