// talvik-login-screens: renders the sign-in screen in its states to PNG files,
// in English and Russian, for review. The sign-in requests are scripted to succeed and
// time is virtual, so nothing leaves the machine. Run offscreen:
//   QT_QPA_PLATFORM=offscreen talvik-login-screens <output directory>

#include "fake_sign_in_steps.h"
#include "l10n/l10n.h"
#include "platform/fake/virtual_clock.h"
#include "ui/login/login_view_model.h"
#include "ui/state/qml_services.h"
#include "ui/user_interface.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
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

bool renderLanguage(const QDir &out, AppLanguage language)
{
    detail::setCurrentLanguage(language);
    VirtualClock clock;
    test::FakeSignInSteps steps(clock);
    QmlServices services;
    services.clock = &clock;
    services.signInSteps = &steps;

    QQmlApplicationEngine engine;
    prepareUserInterface(engine, services);
    engine.loadData(sceneQml);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    auto *model = window ? window->findChild<LoginViewModel *>() : nullptr;
    if (!model) {
        std::fprintf(stderr, "talvik-login-screens: the sign-in screen did not load\n");
        return false;
    }
    window->show();

    bool ok = true;
    const auto shoot = [&](const char *name, const std::function<void()> &prepare, int settleMs = 700) {
        prepare();
        settle(settleMs);
        const QString path
            = out.filePath(QStringLiteral("login-%1-%2.png").arg(name, languageCode(language)));
        if (!window->grabWindow().save(path)) {
            std::fprintf(stderr, "talvik-login-screens: could not write %s\n", qPrintable(path));
            ok = false;
            return;
        }
        std::printf("%s\n", qPrintable(path));
    };

    shoot("email", [] {});
    shoot("email-error", [&] {
        model->typeEmail(QStringLiteral("anna@example"));
        model->sendCode();
    });
    shoot("code-cooldown", [&] {
        model->typeEmail(QStringLiteral("anna@example.com"));
        model->sendCode();
        clock.advance(test::FakeSignInSteps::requestTime + 18s);
        model->typeCode(QStringLiteral("4821"));
    });
    shoot("code-send-again", [&] { clock.advance(42s); });
    shoot("busy", [&] {
        model->typeCode(QStringLiteral("482193"));
        model->verifyCode();
    });
    // Half-way: two lines finished, the bar half full (it fills in real time).
    shoot(
        "step2-half",
        [&] {
            clock.advance(test::FakeSignInSteps::requestTime);
            clock.advance(1600ms);
        },
        1300);
    shoot(
        "step2-done", [&] { clock.advance(5600ms); }, 4500);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: talvik-login-screens <output directory>\n");
        return 2;
    }
    const QDir out(args[1]);
    out.mkpath(QStringLiteral("."));
    bool ok = true;
    for (AppLanguage language : {AppLanguage::English, AppLanguage::Russian})
        ok = renderLanguage(out, language) && ok;
    return ok ? 0 : 1;
}
