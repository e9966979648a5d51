#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class QQuickItem;
class QQuickView;

namespace talvik::test {

// Renders single frames of a vector animation through the same QML player the
// client uses (an offscreen Quick window with a LottieAnimation item), so the
// pictures show exactly what the player draws. Needs a QGuiApplication.
class LottieFrameRenderer {
public:
    // The animation is drawn into an item of `size`, on `background`.
    LottieFrameRenderer(const QString &animationFile, QSize size, QColor background);
    ~LottieFrameRenderer();

    // True when the player loaded the file; else error() says why.
    bool isReady() const;
    QString error() const { return m_error; }

    // The animation's own frame rate, first and last frame as the player reads them.
    int frameRate() const;
    int startFrame() const;
    int endFrame() const;

    // The picture of one frame, once the player has drawn it.
    QImage frame(int frameNumber);

private:
    std::unique_ptr<QQuickView> m_view;
    QQuickItem *m_player = nullptr;
    QString m_error;
};

} // namespace talvik::test
