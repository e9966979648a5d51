/*
 * Holds the program's one copy of the services struct, replaced as a whole.
 */
#include "ui/state/qml_services.h"

namespace talvik {

namespace {
QmlServices g_services;
} // namespace

void setQmlServices(const QmlServices &services)
{
    g_services = services;
}

const QmlServices &qmlServices()
{
    return g_services;
}

} // namespace talvik
