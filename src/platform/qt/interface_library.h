#pragma once

#include "ui/interface_entry.h"

#include <memory>
#include <stdexcept>

namespace talvik {

// The interface library could not be loaded or could not build the window;
// what() says which file and why.
class InterfaceLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads the interface library (beside the client in the build tree, in the
// package's library folder once installed) and builds the interface on the
// container. The library stays loaded for the rest of the process. Where the
// interface is linked into the client (Windows), only builds it.
// Throws InterfaceLoadError.
std::unique_ptr<BuiltInterface> buildInterfaceFromLibrary(AppContainer &container, LogWriter &logWriter);

} // namespace talvik
