#pragma once

#include <QtGlobal>

namespace talvik {

// A service the settings pages cannot work without. A missing one is a
// wiring fault of the program, so it stops at once with its name.
template<typename T> T &requiredService(T *service, const char *name)
{
    if (!service)
        qFatal("The settings panel needs %s, which was not provided", name);
    return *service;
}

} // namespace talvik
