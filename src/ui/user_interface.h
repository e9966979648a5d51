#pragma once

#include "ui/state/qml_services.h"

class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;

namespace talvik {

class AppContainer;
class LogWriter;

// The services behind the QML singletons, from the container. Asking for
// them makes the container's holders, so the work they start on their own
// (the session's restore, the version check) begins now, whether or not the
// interface is built yet. The container and the log writer (which the Logging
// page switches) must outlive every engine that uses them.
QmlServices qmlServicesOf(AppContainer &container, LogWriter &logWriter);

// Loads the typeface, makes the services reachable by the QML singletons,
// loads the root TalvikApp and returns its window (nullptr when the root could
// not be created).
QQuickWindow *loadUserInterface(QQmlApplicationEngine &engine, const QmlServices &services);

// Everything but loading the root: the typeface as the application's font,
// the services behind the QML singletons, and the engine's import path to the
// compiled-in QML modules. For tools that show single parts of the interface.
void prepareUserInterface(QQmlEngine &engine, const QmlServices &services);

} // namespace talvik
