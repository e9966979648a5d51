#pragma once

#include <QStringList>

namespace talvik {

class FolderSecurity;

// The firewall's default policies as they were before the kill switch set
// outbound traffic to "block", kept in a file of the protected data folder so
// that they are restored exactly on removal, at the next start after a crash
// and by the uninstaller. Each line is the text that follows "netsh
// advfirewall set" to restore one profile, for example
// "domainprofile firewallpolicy blockinbound,allowoutbound".
class FirewallPolicyStore {
public:
    FirewallPolicyStore(FolderSecurity &security, QString folder);

    // The saved lines; empty when nothing is saved. Lines that are not of
    // the form above are dropped: they are run with administrator rights.
    QStringList saved() const;
    // False when the folder cannot be trusted or the file not written.
    bool save(const QStringList &lines);
    void clear();

    // True for "<domain|private|public>profile firewallpolicy <inbound>,<outbound>".
    static bool isPolicyLine(const QString &line);

private:
    QString file() const;
    bool folderTrusted() const;

    FolderSecurity &m_security;
    QString m_folder;
};

} // namespace talvik
