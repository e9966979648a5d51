#include "lottie_frame_renderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <atomic>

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

// The player advances its frame after every paint and may paint again on its
// own after a jump, so which frame is on screen is read from its render log:
// the number of the frame it last painted.
constexpr auto renderCategory = "qt.lottieqt.bodymovin.render";
std::atomic<int> lastPaintedFrame {-1};
QtMessageHandler previousHandler = nullptr;

void recordPaintedFrame(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, renderCategory) == 0) {
        static const QRegularExpression paint(QStringLiteral("Start to paint frame (\\d+)"));
        if (const auto match = paint.match(message); match.hasMatch())
            lastPaintedFrame = match.captured(1).toInt();
        return;
    }
    previousHandler(type, context, message);
}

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
    if (!previousHandler) {
        previousHandler = qInstallMessageHandler(recordPaintedFrame);
        QLoggingCategory::setFilterRules(QStringLiteral("%1.debug=true").arg(renderCategory));
    }
    m_view->setColor(background);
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
    if (m_player->property("status").toInt() != 2) {
        m_error = QStringLiteral("the player could not load %1").arg(animationFile);
        return;
    }

    // The player sizes its item to the animation's frame and paints it
    // unscaled; the contents scale fits the frame into the window, centred.
    const QSizeF frameSize = m_player->size();
    const qreal scale = std::min(size.width() / frameSize.width(), size.height() / frameSize.height());
    m_player->setProperty("contentsScale", scale);
    m_player->setSize(frameSize * scale);
    m_player->setPosition(QPointF((size.width() - frameSize.width() * scale) / 2,
                                  (size.height() - frameSize.height() * scale) / 2));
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
    // After a jump the player paints when the frame is ready, sometimes twice
    // (the second time the next frame), sometimes not at all: jump, ask for a
    // paint when needed, and take the picture once the frame stays painted.
    // A jump to the frame the render worker last went to is ignored by it, so
    // every attempt first jumps elsewhere.
    const int elsewhere = frameNumber == startFrame() ? endFrame() : startFrame();
    for (int attempt = 0; attempt < 20; ++attempt) {
        QMetaObject::invokeMethod(m_player, "gotoAndStop", Q_ARG(int, elsewhere));
        spin(50);
        QMetaObject::invokeMethod(m_player, "gotoAndStop", Q_ARG(int, frameNumber));
        spin(150);
        if (lastPaintedFrame != frameNumber) {
            m_player->update();
            spin(100);
        }
        if (lastPaintedFrame == frameNumber) {
            spin(100);
            if (lastPaintedFrame == frameNumber)
                return m_view->grabWindow();
        }
    }
    return {};
}

} // namespace talvik::test
