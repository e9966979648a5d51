#pragma once

namespace talvik {

class AuthNotifier;
class Clock;
class LocaleNotifier;
class SignInSteps;
class UpdateCheck;
class UpdateService;

// The long-lived objects the user interface reaches through its QML
// singletons. The client fills it from its state container; the screenshot
// tool fills it with objects built on fake platform services. The objects
// must outlive every QML engine that uses them.
struct QmlServices {
    AuthNotifier *auth = nullptr;
    LocaleNotifier *locale = nullptr;
    UpdateCheck *updateCheck = nullptr;
    UpdateService *updateService = nullptr;
    Clock *clock = nullptr;
    // When set, the sign-in screen asks these steps instead of `auth` (the
    // screenshot tool's scripted sign-in).
    SignInSteps *signInSteps = nullptr;
};

void setQmlServices(const QmlServices &services);
const QmlServices &qmlServices();

} // namespace talvik
