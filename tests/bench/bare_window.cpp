// The baseline of scripts/bench-idle: a bare Qt Quick window of the client's
// size with nothing moving in it, shown or (with --minimized) never shown.

#include <QGuiApplication>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(1280, 679);
    window.setColor(Qt::white);
    if (!QGuiApplication::arguments().contains(QStringLiteral("--minimized")))
        window.show();
    return QGuiApplication::exec();
}
