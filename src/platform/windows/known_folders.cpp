/*
 * Asks Windows for four folders and ends the process through qFatal when one is not named, so
 * callers never receive an empty path.
 */
#include "platform/windows/windows_folders.h"

#include <QDir>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace talvik {

namespace {

QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        result = QString::fromWCharArray(path);
    // Needed after a failure as well as a success; CoTaskMemFree accepts null.
    CoTaskMemFree(path);
    if (result.isEmpty())
        qFatal("The system did not name one of its known folders");
    return QDir::toNativeSeparators(result);
}

QString systemFolder(UINT (*query)(LPWSTR, UINT))
{
    wchar_t buffer[MAX_PATH];
    const UINT length = query(buffer, MAX_PATH);
    // When the buffer is too small the call returns the size it needs, so MAX_PATH or more means
    // no path was copied.
    if (length == 0 || length >= MAX_PATH)
        qFatal("The system did not name its system folder");
    return QString::fromWCharArray(buffer, int(length));
}

} // namespace

WindowsFolders knownWindowsFolders()
{
    return {systemFolder(GetSystemDirectoryW), systemFolder(GetSystemWindowsDirectoryW),
            knownFolder(FOLDERID_ProgramFiles), knownFolder(FOLDERID_ProgramData)};
}

} // namespace talvik
