// The baseline of scripts/bench-startup: a bare Qt Quick program with one
// window of the client's start size holding a rounded rectangle and a text,
// shown or (with --minimized) never shown. With --animate it also loops the
// mascot's idle animation through the same vector player, at the same
// quality, as the client's dashboard, for the idle-CPU comparison. With
// TALVIK_REPORT_FIRST_FRAME set it prints the monotonic clock at its first
// frame, as the client does.
//
// Built with TALVIK_BENCH_FLOOR (talvik_floor_window), the same window also
// does what any start of a client with the client's features must do, in the
// client's order, and nothing of the client's own: a widget application with a
// tray icon and its menu, TLS loaded on a worker thread, one read from the
// secret store, and, once the first frame is drawn, a form field of the
// controls the sign-in screen is made of. Its figures are the floor under the
// client's: how much of the client's distance to the bare window the
// libraries and those steps take on their own.

#include "platform/window_manager.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#ifdef TALVIK_BENCH_FLOOR
#include <QApplication>
#include <QFuture>
#include <QImageReader>
#include <QMenu>
#include <QPixmap>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtConcurrent>
#include <qt6keychain/keychain.h>
#else
#include <QGuiApplication>
#endif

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

#ifdef TALVIK_BENCH_FLOOR

using Application = QApplication;

// What the client's start needs besides its window, made before the window as
// the client makes it.
class ClientStartNeeds {
public:
    ClientStartNeeds()
        : m_tls(QtConcurrent::run([] {
            QSslSocket::supportsSsl();
            QSslConfiguration::defaultConfiguration();
        }))
    {
        // Read as the PNG it is, as the client reads its tray glyph: finding
        // the format out would load every image plug-in.
        QImageReader glyph(QStringLiteral(":/bench/tray_glyph.png"), "png");
        glyph.setAutoDetectImageFormat(false);
        m_tray.setIcon(QIcon(QPixmap::fromImage(glyph.read())));
        m_menu.addAction(QStringLiteral("Quit"));
        m_tray.setContextMenu(&m_menu);
        m_tray.show();
        // The job deletes itself once it has finished.
        auto *read = new QKeychain::ReadPasswordJob(QStringLiteral("talvik-bench-floor"));
        read->setKey(QStringLiteral("access_token"));
        read->start();
    }
    ~ClientStartNeeds() { m_tls.waitForFinished(); }
    ClientStartNeeds(const ClientStartNeeds &) = delete;
    ClientStartNeeds &operator=(const ClientStartNeeds &) = delete;

private:
    QFuture<void> m_tls;
    QMenu m_menu;
    QSystemTrayIcon m_tray;
};

// Loads the form field once the window has drawn its first frame (after that
// frame's hand-over, as the client loads its screens).
void addFormAfterFirstFrame(QQmlEngine &engine, QQuickWindow &window)
{
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&engine, &window] {
            QTimer::singleShot(0, &window, [&engine, &window] {
                QQmlComponent form(&engine, QUrl(QStringLiteral("qrc:/bench/BareForm.qml")));
                if (auto *field = qobject_cast<QQuickItem *>(form.create())) {
                    field->setParent(&window);
                    field->setParentItem(window.contentItem());
                }
            });
        },
        Qt::SingleShotConnection);
}

#else

using Application = QGuiApplication;

#endif

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    const QStringList arguments = Application::arguments();
#ifdef TALVIK_BENCH_FLOOR
    ClientStartNeeds needs;
#endif
    QQmlApplicationEngine engine;
    engine.loadData(kScene);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    window->setProperty("animate", arguments.contains(QStringLiteral("--animate")));
    window->resize(talvik::WindowManager::kStartSize);
    reportFirstFrameIfAsked(*window);
#ifdef TALVIK_BENCH_FLOOR
    addFormAfterFirstFrame(engine, *window);
#endif
    if (!arguments.contains(QStringLiteral("--minimized")))
        window->show();
    return Application::exec();
}
