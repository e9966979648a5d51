#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvik::helper {

// The allowed group as the group database lists it.
struct GroupEntry {
    uint gid = 0;
    QStringList memberNames; // its supplementary members
};

// The caller's account: its name, primary group and every group the system
// gives it (supplementary ones included).
struct AccountEntry {
    QString name;
    uint primaryGid = 0;
    QList<uint> groupIds;
};

// Whether a caller may use the helper: its uid is allowed by itself, or it
// belongs to the allowed group, as a listed member, by its primary group or
// by any group the system gives its account. A caller without an account
// entry is judged by its uid alone.
bool peerAllowed(uint uid, const QSet<uint> &allowedUids, const std::optional<GroupEntry> &allowedGroup,
                 const std::optional<AccountEntry> &account);

// The entries as the system's databases give them now, so that a user added
// to the group is admitted at the next connection without a restart.
std::optional<GroupEntry> lookUpGroup(uint gid);
std::optional<AccountEntry> lookUpAccount(uint uid);

} // namespace talvik::helper
