/*
 * Keeps firewall policies in a text file, one per line. Reading an existing file and writing both
 * have the folder prepared first, and a refusal gives an empty list or false. The form of a line
 * is checked in saved(), not in save().
 */
#include "platform/windows/firewall_policy_store.h"

#include "app/logging/log_categories.h"
#include "platform/windows/protected_folder.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace talvik {

FirewallPolicyStore::FirewallPolicyStore(FolderSecurity &security, QString folder)
    : m_security(security)
    , m_folder(std::move(folder))
{
}

bool FirewallPolicyStore::isPolicyLine(const QString &line)
{
    // Only lower case matches, the form NetshFirewall::firewallPolicy returns.
    static const QRegularExpression form(
        QStringLiteral("^(domain|private|public)profile firewallpolicy "
                       "(blockinboundalways|blockinbound|allowinbound),(allowoutbound|blockoutbound)$"));
    return form.match(line).hasMatch();
}

QString FirewallPolicyStore::file() const
{
    return m_folder + QLatin1String("/firewall-policy.txt");
}

bool FirewallPolicyStore::folderTrusted() const
{
    // A file that anybody could have put there would be run as netsh
    // settings with administrator rights.
    try {
        protected_folder::prepare(m_security, m_folder);
        return true;
    } catch (const ProtectedFolderError &error) {
        qCWarning(lcFirewall, "The saved firewall policy is not used: %s", error.what());
        return false;
    }
}

QStringList FirewallPolicyStore::saved() const
{
    QFile saved(file());
    // Existence is tested first, so without a file the folder is not prepared and no warning is
    // logged.
    if (!saved.exists() || !folderTrusted() || !saved.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray &line : saved.readAll().split('\n')) {
        // Trimming drops a carriage return; the empty piece after the last newline then fails the
        // form.
        const QString text = QString::fromLatin1(line).trimmed();
        if (isPolicyLine(text))
            lines.append(text);
    }
    return lines;
}

bool FirewallPolicyStore::save(const QStringList &lines)
{
    if (!folderTrusted())
        return false;
    // QSaveFile replaces the old file only at commit, so a failed write leaves the earlier
    // policies in place.
    QSaveFile saved(file());
    return saved.open(QIODevice::WriteOnly) && saved.write(lines.join(QLatin1Char('\n')).toLatin1() + '\n') >= 0
           && saved.commit();
}

void FirewallPolicyStore::clear()
{
    QFile::remove(file());
}

} // namespace talvik
