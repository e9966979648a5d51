#pragma once

class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;

namespace talvik {

class AppContainer;
class LogWriter;
struct QmlServices;

// Loads the typeface, makes the container's holders reachable by the QML
// singletons, loads the root TalvikApp and returns its window (nullptr when the
// root could not be created). The container and the log writer (which the
// Logging page switches) must outlive the engine.
QQuickWindow *loadUserInterface(QQmlApplicationEngine &engine, AppContainer &container, LogWriter &logWriter);

// Everything but loading the root: the typeface as the application's font,
// the services behind the QML singletons, and the engine's import path to the
// compiled-in QML modules. For tools that show single parts of the interface.
void prepareUserInterface(QQmlEngine &engine, const QmlServices &services);

} // namespace talvik
