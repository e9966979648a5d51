#pragma once

#include <QtGlobal>

class QWindow;

namespace talvik {

class AppContainer;
class LogWriter;

// The user interface as the interface library builds it: a QML engine with
// the root window loaded. The window lives as long as this object.
class BuiltInterface {
public:
    virtual ~BuiltInterface() = default;
    virtual QWindow *window() const = 0;
};

// The interface library's one entry point, which the client looks up by the
// name below once its window is first needed: builds the interface on the
// container's holders (nullptr when the root window could not be created).
// The container and the log writer must outlive what it returns.
using BuildInterfaceFunction = BuiltInterface *(AppContainer &container, LogWriter &logWriter);
inline constexpr char kBuildInterfaceSymbol[] = "talvik_build_interface";

} // namespace talvik

// Exported from the interface library; a plain function where the interface
// is linked into the client (Windows).
#ifdef TALVIK_INTERFACE_LINKED_IN
#define TALVIK_INTERFACE_EXPORT
extern "C" talvik::BuiltInterface *talvik_build_interface(talvik::AppContainer &container,
                                                          talvik::LogWriter &logWriter);
#else
#define TALVIK_INTERFACE_EXPORT Q_DECL_EXPORT
#endif
