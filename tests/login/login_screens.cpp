// talvik-login-screens: renders the sign-in screen in its states to PNG files,
// in English and Russian, for review. The sign-in requests are scripted to
// succeed and time is virtual, so nothing leaves the machine. With
// --with-service, it also renders a real sign-in against a talvik-service on
// loopback (needs the test certificates of the integration tests). Run
// offscreen:
//   QT_QPA_PLATFORM=offscreen talvik-login-screens [--with-service] <output directory>

#include "fake_shell.h"
#include "fake_sign_in_steps.h"
#include "screen_hold.h"
#include "l10n/l10n.h"
#include "local_sign_in.h"
#include "platform/fake/virtual_clock.h"
#include "ui/login/login_view_model.h"
#include "ui/login/sign_in_steps.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <functional>

using namespace talvik;
using namespace std::chrono_literals;

namespace {

constexpr auto sceneQml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Talvik.Login
Window {
    width: 1280
    height: 679
    StackView {
        anchors.fill: parent
        initialItem: LoginScreen {}
    }
}
)";

// Lets bindings, animations and the first frames happen in real time.
void settle(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The sign-in screen in a window over the given services, and its pictures.
class Scene {
public:
    Scene(const QmlServices &services, const QDir &out, AppLanguage language)
        : m_out(out)
        , m_language(language)
    {
        prepareUserInterface(m_engine, services);
        m_engine.loadData(sceneQml);
        m_window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().value(0));
        m_model = m_window ? m_window->findChild<LoginViewModel *>() : nullptr;
        if (m_model) {
            // Active, so the keyboard focus and its ring show as they would.
            m_window->show();
            m_window->requestActivate();
        } else
            std::fprintf(stderr, "talvik-login-screens: the sign-in screen did not load\n");
    }

    LoginViewModel *model() const { return m_model; }

    // Gives the keyboard focus to the named control, as Tab would.
    void focus(const char *objectName)
    {
        if (auto *item = m_window->findChild<QQuickItem *>(QLatin1String(objectName)))
            item->forceActiveFocus(Qt::TabFocusReason);
        else
            std::fprintf(stderr, "talvik-login-screens: no control %s to focus\n", objectName);
    }

    // Runs `prepare`, lets the screen settle and saves it as login-<name>-<language>.png.
    bool shoot(const char *name, const std::function<void()> &prepare, int settleMs = 700)
    {
        prepare();
        settle(settleMs);
        const QString path
            = m_out.filePath(QStringLiteral("login-%1-%2.png").arg(name, languageCode(m_language)));
        if (!m_window->grabWindow().save(path)) {
            std::fprintf(stderr, "talvik-login-screens: could not write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        screens::holdForAccessibilityCheck(*m_window, QStringLiteral("login-%1-%2").arg(name, languageCode(m_language)));
        return true;
    }

private:
    QDir m_out;
    AppLanguage m_language;
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;
    LoginViewModel *m_model = nullptr;
};

// The sign-in state and a version check that never ends, which the screen
// follows to know where a signed-in user lands.
QmlServices shellServices(UpdateCheck &check)
{
    screens::FakeShell &shell = screens::FakeShell::processWide();
    QmlServices services;
    services.auth = &shell.container().authStateProvider();
    services.updateCheck = &check;
    return services;
}

bool renderScripted(const QDir &out, AppLanguage language)
{
    auto check = screens::FakeShell::processWide().checkThatNeverEnds();
    detail::setCurrentLanguage(language);
    VirtualClock clock;
    test::FakeSignInSteps steps(clock);
    QmlServices services = shellServices(*check);
    services.clock = &clock;
    services.signInSteps = &steps;
    Scene scene(services, out, language);
    LoginViewModel *model = scene.model();
    if (!model)
        return false;

    bool ok = scene.shoot("email", [] {});
    ok = scene.shoot("email-focus-on-button", [&] { scene.focus("signin-submit"); }) && ok;
    ok = scene.shoot("email-focus-on-close", [&] { scene.focus("titlebar-close"); }) && ok;
    scene.focus("signin-email");
    ok = scene.shoot("email-error", [&] {
        model->typeEmail(QStringLiteral("anna@example"));
        model->sendCode();
    }) && ok;
    ok = scene.shoot("code-cooldown", [&] {
        model->typeEmail(QStringLiteral("anna@example.com"));
        model->sendCode();
        clock.advance(test::FakeSignInSteps::requestTime + 18s);
        model->typeCode(QStringLiteral("4821"));
    }) && ok;
    ok = scene.shoot("code-send-again", [&] { clock.advance(42s); }) && ok;
    ok = scene.shoot("busy", [&] {
        model->typeCode(QStringLiteral("482193"));
        model->verifyCode();
    }) && ok;
    // Half-way: two lines finished, the bar half full (it fills in real time).
    ok = scene.shoot(
             "step2-half",
             [&] {
                 clock.advance(test::FakeSignInSteps::requestTime);
                 clock.advance(1600ms);
             },
             1300)
         && ok;
    ok = scene.shoot(
             "step2-done", [&] { clock.advance(5600ms); }, 4500)
         && ok;
    return ok;
}

// A real sign-in: the address is sent to the service, the code it mailed is
// typed in, the device is registered and the preparing sequence runs.
bool renderWithService(const QDir &out, AppLanguage language)
{
    auto check = screens::FakeShell::processWide().checkThatNeverEnds();
    detail::setCurrentLanguage(language);
    test::LocalSignIn backend;
    AuthNotifierSignInSteps steps(backend.auth);
    VirtualClock clock;
    QmlServices services = shellServices(*check);
    services.auth = &backend.auth;
    services.clock = &clock;
    services.signInSteps = &steps;
    Scene scene(services, out, language);
    LoginViewModel *model = scene.model();
    if (!model)
        return false;

    const QString email = QStringLiteral("demo.%1@example.test").arg(languageCode(language));
    bool ok = scene.shoot("service-1-email", [&] { model->typeEmail(email); });
    ok = scene.shoot("service-2-code-sent", [&] {
        model->sendCode();
        test::spinUntil([&] { return !model->busy(); });
    }) && ok;
    ok = scene.shoot("service-3-code-typed", [&] { model->typeCode(backend.service.latestCode(email)); })
         && ok;
    ok = scene.shoot(
             "service-4-preparing",
             [&] {
                 model->verifyCode();
                 test::spinUntil([&] { return !model->busy(); });
                 clock.advance(1600ms);
             },
             1300)
         && ok;
    ok = scene.shoot(
             "service-5-ready", [&] { clock.advance(5600ms); }, 4500)
         && ok;
    if (!backend.auth.state().user()) {
        std::fprintf(stderr, "talvik-login-screens: the service sign-in did not sign in\n");
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool withService = args.removeAll(QStringLiteral("--with-service")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: talvik-login-screens [--with-service] <output directory>\n");
        return 2;
    }
    const QDir out(args[0]);
    out.mkpath(QStringLiteral("."));
    if (withService)
        trustTestCertificateAuthority();
    bool ok = true;
    for (AppLanguage language : {AppLanguage::English, AppLanguage::Russian}) {
        ok = renderScripted(out, language) && ok;
        if (withService)
            ok = renderWithService(out, language) && ok;
    }
    return ok ? 0 : 1;
}
