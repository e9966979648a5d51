// The baseline of scripts/bench-startup: a bare Qt Quick program with one
// window of the client's start size holding a rounded rectangle and a text,
// shown or (with --minimized) never shown. With --animate it also loops the
// mascot's idle animation through the same vector player, at the same
// quality, as the client's dashboard, for the idle-CPU comparison. With
// TALVIK_REPORT_FIRST_FRAME set it prints the monotonic clock at its first
// frame, as the client does.

#include "platform/window_manager.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <chrono>
#include <cstdio>

namespace {

const char kScene[] = R"(
import QtQuick

Window {
    property bool animate: false

    color: "white"

    Rectangle {
        anchors.centerIn: parent
        width: 480
        height: 240
        radius: 16
        color: "#F9FAFB"
        border.color: "#E5E7EB"

        Text {
            anchors.centerIn: parent
            text: "Talvik VPN"
            font.pixelSize: 24
            color: "#111827"
        }
    }

    Loader {
        active: animate
        width: 320
        height: 320
        anchors.horizontalCenter: parent.horizontalCenter
        source: "qrc:/bench/BareAnimation.qml"
    }
}
)";

void reportFirstFrameIfAsked(QQuickWindow &window)
{
    if (qEnvironmentVariableIsEmpty("TALVIK_REPORT_FIRST_FRAME"))
        return;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf(
                "first-frame-monotonic-ns %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
        },
        Qt::SingleShotConnection);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    QQmlApplicationEngine engine;
    engine.loadData(kScene);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    window->setProperty("animate", arguments.contains(QStringLiteral("--animate")));
    window->resize(talvik::WindowManager::kStartSize);
    reportFirstFrameIfAsked(*window);
    if (!arguments.contains(QStringLiteral("--minimized")))
        window->show();
    return QGuiApplication::exec();
}
