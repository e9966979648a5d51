#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <memory>

namespace talvik {

using std::chrono::milliseconds;

// A single-shot or periodic timer of a Clock. It emits timeout() on the event
// loop (or, for a virtual clock, when the test advances time past it).
class Timer : public QObject {
    Q_OBJECT
public:
    enum class Mode { SingleShot, Periodic };

    using QObject::QObject;

    virtual void start(milliseconds interval, Mode mode) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};

// The source of time for every wait and timer of the system, so that tests can
// run them in virtual time.
class Clock {
public:
    virtual ~Clock() = default;

    virtual std::unique_ptr<Timer> createTimer() = 0;
    // Time since an arbitrary fixed start; only differences are meaningful.
    virtual milliseconds monotonicNow() const = 0;

    // Completes after `delay`. The clock must outlive the wait.
    QCoro::Task<> sleep(milliseconds delay);
};

} // namespace talvik
