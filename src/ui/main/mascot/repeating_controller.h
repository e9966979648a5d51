#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// A progress from 0 to 1 that repeats every `period` milliseconds while
// running: the clock of a looping picture. Stopping sets it back to 0.
// While paused (the window is hidden) it keeps its place and costs nothing.
// With `steps`, the running loop moves in whole steps of 1/steps (the
// picture's frames), so it changes, and the picture is drawn again, only as
// often as the picture has something new to show.
//
// It runs on a timer of its own rather than as a Qt Quick animation: a
// running animation makes the window draw a frame at every refresh of the
// screen, or as fast as it can where nothing paces it, whatever changed.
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
    // Started and not stopped; a paused loop is still running.
    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    int period() const { return m_period; }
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
    // The loop's place in milliseconds, counted while it moves.
    double elapsed() const;
    // Starts or stops the ticks for the current running and paused state.
    void follow();
    void tick();
    void take(double progress);

    QTimer m_ticks;
    // Runs while the loop moves; m_placeAtStart is where it was then.
    QElapsedTimer m_clock;
    double m_placeAtStart = 0;
    double m_progress = 0;
    int m_period;
    int m_steps = 0;
    bool m_running = false;
    bool m_paused = false;
};

} // namespace talvik
