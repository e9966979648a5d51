/*
 * Builds the interface on the container in one of two ways chosen at compile time: through a
 * directly linked entry point, or by finding the library, loading it and resolving the entry point
 * by name. Either way a failed step throws InterfaceLoadError, and success hands the caller
 * ownership of the result.
 */
#include "platform/qt/interface_library.h"

#include "app/logging/log_categories.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace talvik {

#ifdef TALVIK_INTERFACE_LINKED_IN

std::unique_ptr<BuiltInterface> buildInterfaceFromLibrary(AppContainer &container, LogWriter &logWriter)
{
    BuiltInterface *built = talvik_build_interface(container, logWriter);
    if (!built)
        throw InterfaceLoadError("the root window could not be created");
    return std::unique_ptr<BuiltInterface>(built);
}

#else

namespace {

// Beside the client first (the build tree), then the installed folder.
QString interfaceLibraryPath()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString fileName = QStringLiteral(TALVIK_INTERFACE_FILE_NAME);
    const QString beside = folder + QLatin1Char('/') + fileName;
    if (QFileInfo::exists(beside))
        return beside;
    // Not checked for existence: a file missing here too is reported when load() fails.
    return QFileInfo(folder + QStringLiteral("/" TALVIK_INTERFACE_INSTALLED_DIR "/") + fileName).absoluteFilePath();
}

} // namespace

std::unique_ptr<BuiltInterface> buildInterfaceFromLibrary(AppContainer &container, LogWriter &logWriter)
{
    // QLibrary's destructor does not unload, so the code behind the returned object remains mapped
    // once this local is gone.
    QLibrary library(interfaceLibraryPath());
    if (!library.load())
        throw InterfaceLoadError(library.errorString().toStdString());
    // The cast is unchecked, so client and library must agree on the signature in
    // BuildInterfaceFunction.
    auto *build = reinterpret_cast<BuildInterfaceFunction *>(library.resolve(kBuildInterfaceSymbol));
    if (!build) {
        throw InterfaceLoadError(library.fileName().toStdString() + " has no entry point "
                                 + kBuildInterfaceSymbol);
    }
    qCDebug(lcApp, "Start: interface library loaded");
    BuiltInterface *built = build(container, logWriter);
    if (!built)
        throw InterfaceLoadError("the root window of " + library.fileName().toStdString() + " could not be created");
    return std::unique_ptr<BuiltInterface>(built);
}

#endif

} // namespace talvik
