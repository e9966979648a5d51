#pragma once

#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// A progress from 0 to 1 that repeats every `period` milliseconds while
// running: the clock of a looping picture. Stopping sets it back to 0.
// While paused (the window is hidden) it keeps its place and costs nothing.
// With `steps`, the running loop moves in whole steps of 1/steps (the
// picture's frames), so it changes, and the picture is drawn again, only as
// often as the picture has something new to show.
class RepeatingController : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(bool paused READ isPaused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY periodChanged)
    Q_PROPERTY(int steps READ steps WRITE setSteps NOTIFY stepsChanged)

public:
    explicit RepeatingController(int period, QObject *parent = nullptr);

    double progress() const { return m_progress; }
    // Moves to a place of the loop, also while stopped or paused.
    void setProgress(double progress);
    bool isRunning() const { return m_animation.state() != QAbstractAnimation::Stopped; }
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    int period() const { return m_animation.duration(); }
    void setPeriod(int milliseconds);
    // 0 (the default) for a progress that moves continuously.
    int steps() const { return m_steps; }
    void setSteps(int steps);

    // Starts repeating from the beginning of the loop.
    void start();
    // Stops and goes back to the beginning.
    void stop();

signals:
    void progressChanged();
    void runningChanged();
    void pausedChanged();
    void periodChanged();
    void stepsChanged();

private:
    void take(double progress);

    QVariantAnimation m_animation;
    double m_progress = 0;
    bool m_paused = false;
    int m_steps = 0;
};

} // namespace talvik
