#pragma once

#include "app/update_check.h"

#include <QObject>

#include <memory>

namespace talvik {

class Clock;
class Timer;

// The states of the update link in the dashboard footer and what a tap on it
// does. The link remembers that the user asked for a check, so that only a
// check it started itself ends in "Up to date" (for two seconds); a check
// started elsewhere never does.
class UpdateLinkMachine : public QObject {
    Q_OBJECT

public:
    enum class State { Idle, Checking, Available, UpToDate };
    enum class TapAction {
        None, // the link takes no taps while a check runs
        Install, // start installing the newer version
        Recheck, // run the version check again
    };

    static constexpr std::chrono::milliseconds upToDateShownFor {2000};

    explicit UpdateLinkMachine(Clock &clock, QObject *parent = nullptr);
    ~UpdateLinkMachine() override;

    // The state shown for the version check as it is now, first rule that
    // applies: running, a newer version, "Up to date" still showing, idle.
    State state(const UpdateCheckState &check) const;

    // A tap: for idle and "Up to date" the link forgets "Up to date", cancels
    // its timer and remembers that it asked for the check; the caller runs it.
    TapAction tap(const UpdateCheckState &check);

    // Follows the version check. After a tap, the first change from running
    // to finished decides: a newer version needs nothing more; none shows
    // "Up to date" until the timer ends.
    void onCheckChanged(const UpdateCheckState &previous, const UpdateCheckState &next);

signals:
    // "Up to date" started or stopped showing.
    void upToDateChanged();

private:
    void setShowUpToDate(bool show);

    std::unique_ptr<Timer> m_upToDateTimer;
    bool m_manualCheck = false;
    bool m_showUpToDate = false;
};

} // namespace talvik
