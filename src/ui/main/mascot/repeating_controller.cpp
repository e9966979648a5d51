#include "repeating_controller.h"

#include <algorithm>
#include <cmath>

namespace talvik {

namespace {

// Between frames of a loop without steps: about the refresh of a screen.
constexpr int kContinuousTick = 16;

} // namespace

RepeatingController::RepeatingController(int period, QObject *parent)
    : QObject(parent)
    , m_period(period)
{
    m_ticks.setTimerType(Qt::PreciseTimer);
    connect(&m_ticks, &QTimer::timeout, this, &RepeatingController::tick);
}

double RepeatingController::elapsed() const
{
    return m_placeAtStart + (m_clock.isValid() ? static_cast<double>(m_clock.elapsed()) : 0.0);
}

void RepeatingController::setProgress(double progress)
{
    const double place = progress - std::floor(progress);
    m_placeAtStart = place * m_period;
    if (m_clock.isValid())
        m_clock.restart();
    take(place);
}

void RepeatingController::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    follow();
    emit pausedChanged();
}

void RepeatingController::setPeriod(int milliseconds)
{
    if (milliseconds <= 0 || milliseconds == m_period)
        return;
    // The loop keeps its place (as a share of the round) in the new length.
    const double place = std::fmod(elapsed(), m_period) / m_period;
    m_period = milliseconds;
    m_placeAtStart = place * m_period;
    if (m_clock.isValid())
        m_clock.restart();
    follow();
    emit periodChanged();
}

void RepeatingController::setSteps(int steps)
{
    if (steps < 0 || steps == m_steps)
        return;
    m_steps = steps;
    follow();
    emit stepsChanged();
}

void RepeatingController::start()
{
    if (m_running)
        return;
    m_running = true;
    m_placeAtStart = 0;
    follow();
    emit runningChanged();
}

void RepeatingController::stop()
{
    const bool wasRunning = m_running;
    m_running = false;
    follow();
    m_placeAtStart = 0;
    take(0);
    if (wasRunning)
        emit runningChanged();
}

void RepeatingController::follow()
{
    const bool moving = m_running && !m_paused;
    if (!moving) {
        // The place reached so far is kept for a resume.
        if (m_clock.isValid()) {
            m_placeAtStart = elapsed();
            m_clock.invalidate();
        }
        m_ticks.stop();
        return;
    }
    if (!m_clock.isValid())
        m_clock.start();
    // One tick per step of the picture; the place is read from the clock, so
    // a late tick never slows the loop down.
    const int interval = m_steps > 0 ? std::max(1, m_period / m_steps) : kContinuousTick;
    if (!m_ticks.isActive() || m_ticks.interval() != interval)
        m_ticks.start(interval);
}

void RepeatingController::tick()
{
    const double place = std::fmod(elapsed(), m_period) / m_period;
    take(m_steps > 0 ? std::floor(place * m_steps) / m_steps : place);
}

void RepeatingController::take(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

} // namespace talvik
