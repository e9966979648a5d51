#include "repeating_controller.h"

#include <cmath>

namespace talvik {

RepeatingController::RepeatingController(int period, QObject *parent)
    : QObject(parent)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(period);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double place = value.toDouble();
        take(m_steps > 0 ? std::floor(place * m_steps) / m_steps : place);
    });
    connect(&m_animation, &QAbstractAnimation::stateChanged, this,
            [this](QAbstractAnimation::State now, QAbstractAnimation::State before) {
                if ((now == QAbstractAnimation::Stopped) != (before == QAbstractAnimation::Stopped))
                    emit runningChanged();
            });
}

void RepeatingController::setProgress(double progress)
{
    const double place = progress - std::floor(progress);
    m_animation.setCurrentTime(static_cast<int>(std::lround(place * m_animation.duration())));
    take(place);
}

void RepeatingController::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    if (m_paused && m_animation.state() == QAbstractAnimation::Running)
        m_animation.pause();
    else if (!m_paused && m_animation.state() == QAbstractAnimation::Paused)
        m_animation.resume();
    emit pausedChanged();
}

void RepeatingController::setPeriod(int milliseconds)
{
    if (milliseconds <= 0 || milliseconds == m_animation.duration())
        return;
    m_animation.setDuration(milliseconds);
    emit periodChanged();
}

void RepeatingController::setSteps(int steps)
{
    if (steps < 0 || steps == m_steps)
        return;
    m_steps = steps;
    emit stepsChanged();
}

void RepeatingController::start()
{
    if (isRunning())
        return;
    m_animation.start();
    if (m_paused)
        m_animation.pause();
}

void RepeatingController::stop()
{
    m_animation.stop();
    take(0);
}

void RepeatingController::take(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

} // namespace talvik
