// The interface library's entry point: the QML engine and the root window,
// built on the client's container when the client first needs its window.

#include "ui/interface_entry.h"

#include "app/logging/benchmark_marks.h"
#include "app/logging/log_categories.h"
#include "ui/user_interface.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <memory>
#include <type_traits>

namespace talvik {

namespace {

// For the start-up benchmark only: with TALVIK_REPORT_FIRST_FRAME set, prints
// the monotonic clock at the first frame the window shows, so a script can
// measure from the moment it started the process.
void reportFirstFrameIfAsked(QQuickWindow &window)
{
    if (!benchmarkMarksAsked())
        return;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [] { printBenchmarkMark("first-frame"); },
        Qt::SingleShotConnection);
}

// The first frame's time among the start-up steps' debug lines.
void logFirstFrame(QQuickWindow &window)
{
    if (!lcApp().isDebugEnabled())
        return;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [] { qCDebug(lcApp, "Start: first frame"); },
        Qt::SingleShotConnection);
}

class QmlInterface final : public BuiltInterface {
public:
    QQuickWindow *load(const QmlServices &services)
    {
        qCDebug(lcApp, "Start: QML engine made");
        m_window = loadUserInterface(m_engine, services);
        return m_window;
    }

    QWindow *window() const override { return m_window; }

private:
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;
};

} // namespace

} // namespace talvik

extern "C" TALVIK_INTERFACE_EXPORT talvik::BuiltInterface *talvik_build_interface(talvik::AppContainer &container,
                                                                         talvik::LogWriter &logWriter)
{
    using namespace talvik;
    auto built = std::make_unique<QmlInterface>();
    QQuickWindow *root = built->load(qmlServicesOf(container, logWriter));
    if (!root)
        return nullptr;
    reportFirstFrameIfAsked(*root);
    logFirstFrame(*root);
    return built.release();
}

// The signature the client expects, checked where the function is defined.
static_assert(std::is_same_v<decltype(talvik_build_interface), talvik::BuildInterfaceFunction>);
