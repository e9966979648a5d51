#include "lottie_frame_renderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QThread>
#include <QUrl>

namespace talvik::test {

namespace {

// The player fills its item; it starts stopped so every frame is chosen by us.
constexpr auto playerQml = R"(
import QtQuick
import Qt.labs.lottieqt
LottieAnimation {
    autoPlay: false
    quality: LottieAnimation.HighQuality
}
)";

// Waits while the event loop runs, so the player's background renderer and
// the window can finish their work.
void spin(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

} // namespace

LottieFrameRenderer::LottieFrameRenderer(const QString &animationFile, QSize size, QColor background)
    : m_view(std::make_unique<QQuickView>())
{
    m_view->setColor(background);
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(size);

    auto *component = new QQmlComponent(m_view->engine(), m_view.get());
    component->setData(playerQml, QUrl());
    m_player = qobject_cast<QQuickItem *>(component->create());
    if (!m_player) {
        m_error = component->errorString();
        return;
    }
    m_view->setContent(QUrl(), component, m_player);
    m_player->setProperty("source", QUrl::fromLocalFile(QFileInfo(animationFile).absoluteFilePath()));
    m_view->show();

    // Status: 0 null, 1 loading, 2 ready, 3 error.
    QElapsedTimer timer;
    timer.start();
    while (m_player->property("status").toInt() == 1 && timer.elapsed() < 10000)
        spin(20);
    if (m_player->property("status").toInt() != 2)
        m_error = QStringLiteral("the player could not load %1").arg(animationFile);
}

LottieFrameRenderer::~LottieFrameRenderer() = default;

bool LottieFrameRenderer::isReady() const
{
    return m_error.isEmpty();
}

int LottieFrameRenderer::frameRate() const
{
    return m_player->property("frameRate").toInt();
}

int LottieFrameRenderer::startFrame() const
{
    return m_player->property("startFrame").toInt();
}

int LottieFrameRenderer::endFrame() const
{
    return m_player->property("endFrame").toInt();
}

QImage LottieFrameRenderer::frame(int frameNumber)
{
    QMetaObject::invokeMethod(m_player, "gotoAndStop", Q_ARG(int, frameNumber));
    // The player draws frames on a worker thread; the picture is taken once
    // two grabs in a row agree.
    QImage previous;
    spin(300);
    for (int attempt = 0; attempt < 50; ++attempt) {
        spin(50);
        QImage current = m_view->grabWindow();
        if (!previous.isNull() && current == previous)
            return current;
        previous = std::move(current);
    }
    return previous;
}

} // namespace talvik::test
