#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace talvik {

// What a screen shows of a list fetched from the backend: a spinner, an error
// view or the rows. `latest` is the last list that arrived; it stays while the
// list is fetched again and after a failed fetch, so a reader that only wants
// "the list as far as known" still has one.
template<typename T> struct ListResult {
    enum class Phase { Loading, Error, Data };

    Phase phase = Phase::Loading;
    // The rows to show in the data phase.
    QList<T> items;
    // A description of the failure in the error phase (for logs, not users).
    QString error;
    std::optional<QList<T>> latest;
    // A fetch runs while the previous phase stays on screen.
    bool refetching = false;

    bool isLoading() const { return phase == Phase::Loading; }
    bool isError() const { return phase == Phase::Error; }
    bool hasData() const { return phase == Phase::Data; }

    bool operator==(const ListResult &) const = default;
};

// The non-template half of a list holder: its change signal, for QObject
// connections and QML.
class ListHolderSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void changed();
};

// A list fetched on first read, cached, and fetched again when invalidated.
// An invalidation keeps the current phase on screen until the new result
// arrives; a reload (another user signed in) forgets everything and shows the
// spinner. Only the newest fetch publishes.
template<typename T> class ListHolder : public ListHolderSignals {
public:
    using Fetch = std::function<QCoro::Task<QList<T>>()>;

    explicit ListHolder(Fetch fetch, QObject *parent = nullptr)
        : ListHolderSignals(parent)
        , m_fetch(std::move(fetch))
    {
    }

    // Reads without starting a fetch.
    const ListResult<T> &peek() const { return m_state; }
    // Reads once: starts the first fetch when none ran yet.
    const ListResult<T> &read()
    {
        if (!m_started)
            invalidate();
        return m_state;
    }
    bool started() const { return m_started; }

    // Fetches again, keeping what is shown until the result arrives.
    void invalidate()
    {
        m_started = true;
        ListResult<T> next = m_state;
        next.refetching = true;
        publish(next);
        start();
    }

    // Forgets the list and shows the spinner; fetches again when `fetchNow`,
    // else at the next read.
    void reload(bool fetchNow)
    {
        ++m_generation;
        m_started = false;
        publish(ListResult<T> {});
        if (fetchNow)
            invalidate();
    }

private:
    void start() { QCoro::connect(run(++m_generation, m_fetch), this, [] {}); }

    QCoro::Task<> run(int generation, Fetch fetch)
    {
        QPointer<ListHolderSignals> self(this);
        std::optional<QList<T>> items;
        QString failure;
        try {
            items = co_await fetch();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!self || generation != m_generation)
            co_return;
        ListResult<T> next;
        if (items) {
            next.phase = ListResult<T>::Phase::Data;
            next.items = *items;
            next.latest = *items;
        } else {
            next.phase = ListResult<T>::Phase::Error;
            next.error = failure.isEmpty() ? QStringLiteral("fetch failed") : failure;
            next.latest = m_state.latest;
        }
        publish(next);
    }

    void publish(const ListResult<T> &next)
    {
        if (next == m_state)
            return;
        m_state = next;
        emit changed();
    }

    Fetch m_fetch;
    ListResult<T> m_state;
    bool m_started = false;
    int m_generation = 0;
};

} // namespace talvik
