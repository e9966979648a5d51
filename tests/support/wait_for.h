#pragma once

#include "app/wait_for.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>

namespace talvik::test {

// Tests wait for coroutines the way start-up does.
using talvik::waitFor;

// Runs the event loop until `done` holds or the time is up; whether it holds.
template<typename Done> bool spinUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    QDeadlineTimer deadline(limit);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

} // namespace talvik::test
