/*
 * Works out the update link's state from the version check passed in plus two flags of its own.
 * tap() sets the manual flag, onCheckChanged() uses it up when the check ends, and the timer takes
 * "Up to date" away again.
 */
#include "ui/titlebar/update_link_machine.h"

#include "platform/clock.h"

namespace talvik {

UpdateLinkMachine::UpdateLinkMachine(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_upToDateTimer(clock.createTimer())
{
    connect(m_upToDateTimer.get(), &Timer::timeout, this, [this] { setShowUpToDate(false); });
}

// The timer is owned here, so destroying the link cancels it.
UpdateLinkMachine::~UpdateLinkMachine() = default;

UpdateLinkMachine::State UpdateLinkMachine::state(const UpdateCheckState &check) const
{
    if (check.running)
        return State::Checking;
    if (check.newer)
        return State::Available;
    if (m_showUpToDate)
        return State::UpToDate;
    return State::Idle;
}

UpdateLinkMachine::TapAction UpdateLinkMachine::tap(const UpdateCheckState &check)
{
    switch (state(check)) {
    case State::Checking:
        return TapAction::None;
    case State::Available:
        return TapAction::Install;
    case State::Idle:
    case State::UpToDate:
        break;
    }
    // Set before the caller starts the check, so that its end is recognised as the answer to this
    // tap.
    m_manualCheck = true;
    m_upToDateTimer->stop();
    setShowUpToDate(false);
    return TapAction::Recheck;
}

void UpdateLinkMachine::onCheckChanged(const UpdateCheckState &previous, const UpdateCheckState &next)
{
    // Only the step from running to not running counts; the start of the check leaves the flag
    // set.
    if (!m_manualCheck || !previous.running || next.running)
        return;
    // Cleared on either outcome, so a later check started elsewhere shows nothing.
    m_manualCheck = false;
    if (next.newer)
        return;
    m_upToDateTimer->stop();
    setShowUpToDate(true);
    m_upToDateTimer->start(upToDateShownFor, Timer::Mode::SingleShot);
}

void UpdateLinkMachine::setShowUpToDate(bool show)
{
    if (m_showUpToDate == show)
        return;
    m_showUpToDate = show;
    emit upToDateChanged();
}

} // namespace talvik
