#pragma once

#include "app/main_view/main_view_state.h"
#include "app/update_check.h"
#include "app/update_service.h"
#include "l10n/locale_notifier.h"
#include "services/auth_notifier.h"
#include "ui/state/qml_services.h"
#include "ui/state/tunnel_view.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace talvik::qml {

// Hands an object owned by C++ to QML: the engine must never delete it. A
// missing object is a wiring fault of the program, so it stops at once with
// its name rather than failing later in some binding.
template<typename T> T *sharedInstance(T *object, const char *name)
{
    if (!object)
        qFatal("The user interface needs %s, which was not provided", name);
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

// The sign-in state (AuthNotifier).
struct AuthStateProviderSingleton {
    Q_GADGET
    QML_FOREIGN(talvik::AuthNotifier)
    QML_NAMED_ELEMENT(AuthStateProvider)
    QML_SINGLETON

public:
    static AuthNotifier *create(QQmlEngine *, QJSEngine *)
    {
        return sharedInstance(qmlServices().auth, "the sign-in state");
    }
};

// The language choice (LocaleNotifier).
struct LocaleProviderSingleton {
    Q_GADGET
    QML_FOREIGN(talvik::LocaleNotifier)
    QML_NAMED_ELEMENT(LocaleProvider)
    QML_SINGLETON

public:
    static LocaleNotifier *create(QQmlEngine *, QJSEngine *)
    {
        return sharedInstance(qmlServices().locale, "the language choice");
    }
};

// The version check (UpdateCheck).
struct UpdateCheckProviderSingleton {
    Q_GADGET
    QML_FOREIGN(talvik::UpdateCheck)
    QML_NAMED_ELEMENT(UpdateCheckProvider)
    QML_SINGLETON

public:
    static UpdateCheck *create(QQmlEngine *, QJSEngine *)
    {
        return sharedInstance(qmlServices().updateCheck, "the version check");
    }
};

// The self-update (UpdateService): install, its progress and failures.
struct UpdateServiceSingleton {
    Q_GADGET
    QML_FOREIGN(talvik::UpdateService)
    QML_NAMED_ELEMENT(UpdateService)
    QML_SINGLETON

public:
    static UpdateService *create(QQmlEngine *, QJSEngine *)
    {
        return sharedInstance(qmlServices().updateService, "the self-update");
    }
};

// The main window's shared values (MainViewState).
struct MainViewStateSingleton {
    Q_GADGET
    QML_FOREIGN(talvik::MainViewState)
    QML_NAMED_ELEMENT(MainViewState)
    QML_SINGLETON

public:
    static MainViewState *create(QQmlEngine *, QJSEngine *)
    {
        return sharedInstance(qmlServices().mainView, "the main window's shared values");
    }
};

// The tunnel's state and the user's tunnel actions (TunnelView).
struct TunnelSingleton {
    Q_GADGET
    QML_FOREIGN(talvik::TunnelView)
    QML_NAMED_ELEMENT(Tunnel)
    QML_SINGLETON

public:
    static TunnelView *create(QQmlEngine *, QJSEngine *)
    {
        return sharedInstance(qmlServices().tunnel, "the tunnel");
    }
};

} // namespace talvik::qml
