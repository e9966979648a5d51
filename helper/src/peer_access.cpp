/*
 * Decides whether a caller may use the helper, first by its uid and then by its group memberships.
 * peerAllowed works on plain values and asks no database; the two lookups fetch those values
 * through libc, and a missing entry travels as an empty optional.
 */
#include "peer_access.h"

#include <QByteArray>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace talvik::helper {

bool peerAllowed(uint uid, const QSet<uint> &allowedUids, const std::optional<GroupEntry> &allowedGroup,
                 const std::optional<AccountEntry> &account)
{
    if (allowedUids.contains(uid))
        return true;
    if (!allowedGroup || !account)
        return false;
    // A user's primary group normally does not list that user as a member, so the member list
    // alone would miss it.
    return account->primaryGid == allowedGroup->gid || account->groupIds.contains(allowedGroup->gid)
           || allowedGroup->memberNames.contains(account->name);
}

std::optional<GroupEntry> lookUpGroup(uint gid)
{
    const group *entry = getgrgid(static_cast<gid_t>(gid));
    if (!entry)
        return std::nullopt;
    GroupEntry result {entry->gr_gid, {}};
    for (char **member = entry->gr_mem; member && *member; ++member)
        result.memberNames.append(QString::fromLocal8Bit(*member));
    return result;
}

std::optional<AccountEntry> lookUpAccount(uint uid)
{
    const passwd *entry = getpwuid(static_cast<uid_t>(uid));
    if (!entry)
        return std::nullopt;
    // Copied out: the entry lives in a buffer the next lookup may reuse.
    const QByteArray name(entry->pw_name);
    const gid_t primaryGid = entry->pw_gid;
    AccountEntry result {QString::fromLocal8Bit(name), primaryGid, {}};
    // Asked once with room for a few groups; a short list says how many it needs.
    int count = 32;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    // With 40 groups the first call fails and sets count to 40, and the second fills the enlarged
    // vector.
    if (getgrouplist(name.constData(), primaryGid, groups.data(), &count) < 0) {
        groups.resize(static_cast<size_t>(count));
        if (getgrouplist(name.constData(), primaryGid, groups.data(), &count) < 0)
            count = 0;
    }
    for (int i = 0; i < count; ++i)
        result.groupIds.append(groups[static_cast<size_t>(i)]);
    return result;
}

} // namespace talvik::helper
