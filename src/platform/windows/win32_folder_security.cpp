/*
 * Reads and changes a folder's owner and access list through the Win32 security API. factsOf only
 * looks; create and secure first parse the SDDL text into a Descriptor, whose memory lasts until
 * they return. Failures come back as false or as facts left unset, not as exceptions.
 */
#include "platform/windows/win32_folder_security.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

namespace talvik {

namespace {

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

// A security descriptor parsed from SDDL text, freed with LocalFree.
class Descriptor {
public:
    explicit Descriptor(const QString &sddl)
    {
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(wide(sddl).c_str(), SDDL_REVISION_1,
                                                                  &m_descriptor, nullptr))
            m_descriptor = nullptr;
    }
    ~Descriptor() { LocalFree(m_descriptor); }
    // A copy would free the same memory a second time.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    PSECURITY_DESCRIPTOR get() const { return m_descriptor; }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
};

} // namespace

FolderFacts Win32FolderSecurity::factsOf(const QString &path) const
{
    FolderFacts facts;
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // Any failure to read the attributes counts as "not there", not only a missing path. If
    // something does exist, CreateDirectoryW fails on it later.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return facts;
    facts.exists = true;
    facts.reparsePoint = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // For a link or a plain file the owner stays empty.
    if (facts.reparsePoint || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return facts;

    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                              nullptr, nullptr, &descriptor)
        == ERROR_SUCCESS) {
        LPWSTR text = nullptr;
        if (ConvertSidToStringSidW(owner, &text)) {
            facts.ownerSid = QString::fromWCharArray(text);
            LocalFree(text);
        }
    }
    // owner points into this block, so it is freed only after the SID has become text. LocalFree
    // accepts null, which covers a failed query.
    LocalFree(descriptor);
    return facts;
}

bool Win32FolderSecurity::create(const QString &path, const QString &descriptor)
{
    const Descriptor parsed(descriptor);
    if (!parsed.get())
        return false;
    // Passing the descriptor at creation leaves no moment in which the folder exists with access
    // inherited from its parent.
    SECURITY_ATTRIBUTES attributes {sizeof(SECURITY_ATTRIBUTES), parsed.get(), FALSE};
    return CreateDirectoryW(wide(path).c_str(), &attributes) != 0;
}

bool Win32FolderSecurity::secure(const QString &path, const QString &descriptor)
{
    const Descriptor parsed(descriptor);
    if (!parsed.get())
        return false;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PSID owner = nullptr;
    PSID group = nullptr;
    PACL dacl = nullptr;
    // The three pointers refer to memory inside parsed and are not freed separately. A descriptor
    // without an access list is rejected.
    if (!GetSecurityDescriptorOwner(parsed.get(), &owner, &defaulted)
        || !GetSecurityDescriptorGroup(parsed.get(), &group, &defaulted)
        || !GetSecurityDescriptorDacl(parsed.get(), &present, &dacl, &defaulted) || !present)
        return false;
    std::wstring name = wide(path);
    // The call receives the bare list, not the descriptor's control flags, so protection from
    // inheritance has to be requested here again.
    const SECURITY_INFORMATION what = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION
                                      | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION;
    return SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, what, owner, group, dacl, nullptr) == ERROR_SUCCESS;
}

} // namespace talvik
