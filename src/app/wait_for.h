#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>

namespace talvik {

namespace detail {

template<typename T>
struct WaitOutcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};

template<>
struct WaitOutcome<void> {
    std::exception_ptr error;
    bool done = false;
};

template<typename T>
QCoro::Task<> driveToEnd(QCoro::Task<T> task, WaitOutcome<T> &outcome, QEventLoop &loop)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            outcome.value.emplace(co_await task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    outcome.done = true;
    loop.quit();
}

} // namespace detail

// Runs a coroutine to its end on a nested event loop and gives its result, or
// rethrows its exception (QCoro::waitFor of QCoro 0.8 never returns when the
// task throws). For start-up steps and command-line front ends that must
// finish one step before the next; never inside the running application.
template<typename T>
T waitFor(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    detail::WaitOutcome<T> outcome;
    auto driver = detail::driveToEnd(std::move(task), outcome, loop);
    if (!outcome.done)
        loop.exec();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

} // namespace talvik
