#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>

namespace talvik::test {

namespace detail {

template<typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};

template<> struct Outcome<void> {
    std::exception_ptr error;
    bool done = false;
};

template<typename T> QCoro::Task<> drive(QCoro::Task<T> task, Outcome<T> &outcome, QEventLoop &loop)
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
// rethrows its exception (QCoro::waitFor of this QCoro version would hang on one).
template<typename T> T waitFor(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    detail::Outcome<T> outcome;
    auto driver = detail::drive(std::move(task), outcome, loop);
    if (!outcome.done)
        loop.exec();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

} // namespace talvik::test
