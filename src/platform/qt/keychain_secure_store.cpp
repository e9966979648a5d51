#include "platform/qt/keychain_secure_store.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QFuture>
#include <QLibrary>
#include <QThreadPool>
#include <QtConcurrent>
#include <qt6keychain/keychain.h>

namespace talvik {

namespace {

#ifdef Q_OS_LINUX
// The calls into the Secret Service's client library and GLib, found at run
// time through the loaded library, as the keychain finds them: linked
// directly, the library would be loaded before main() in every process.
// GLib's objects are opaque here.
struct SecretServiceCalls {
    using ReadyCallback = void (*)(void *source, void *result, void *data);

    void (*getBackend)(int flags, void *cancellable, ReadyCallback callback, void *data);
    void *(*getBackendFinish)(void *result, void **error);
    void *(*newContext)();
    void (*pushContext)(void *context);
    void (*popContext)(void *context);
    int (*iterate)(void *context, int mayBlock);
    void (*unrefContext)(void *context);
    void (*freeError)(void *error);

    template<class Function>
    static bool find(QLibrary &library, const char *name, Function &function)
    {
        function = reinterpret_cast<Function>(library.resolve(name));
        return function != nullptr;
    }

    bool find(QLibrary &library)
    {
        return find(library, "secret_backend_get", getBackend)
               && find(library, "secret_backend_get_finish", getBackendFinish)
               && find(library, "g_main_context_new", newContext)
               && find(library, "g_main_context_push_thread_default", pushContext)
               && find(library, "g_main_context_pop_thread_default", popContext)
               && find(library, "g_main_context_iteration", iterate)
               && find(library, "g_main_context_unref", unrefContext) && find(library, "g_error_free", freeError);
    }
};

// Asks the library for its shared connection to the Secret Service with an
// encrypted session, and waits for it on a main loop context of this thread.
// The keychain's lookups and stores then go through that same connection.
void openSecretServiceSession(QLibrary &library)
{
    constexpr int kOpenSession = 1 << 1;
    struct Wait {
        SecretServiceCalls calls;
        bool done = false;
    } wait;
    if (!wait.calls.find(library))
        return;

    void *context = wait.calls.newContext();
    wait.calls.pushContext(context);
    wait.calls.getBackend(
        kOpenSession, nullptr,
        [](void *, void *result, void *data) {
            auto *wait = static_cast<Wait *>(data);
            void *error = nullptr;
            // The reference is kept for the life of the process: the library
            // only remembers its shared connection while someone holds it, and
            // closes the session with the last reference.
            wait->calls.getBackendFinish(result, &error);
            // A failure is left to the jobs, which report it as theirs.
            if (error)
                wait->calls.freeError(error);
            wait->done = true;
        },
        &wait);
    while (!wait.done)
        wait.calls.iterate(context, true);
    wait.calls.popContext(context);
    wait.calls.unrefContext(context);
}
#endif

// On Linux the first job of the keychain loads the Secret Service's client
// library (and with it GLib's object system and I/O, eight libraries), then
// connects to the Secret Service and opens an encrypted session with it: a
// key exchange, computed on the thread that runs the job's callbacks. On the
// main thread that is some 15 ms just when the window draws its first frame
// or a command asks for its device id, and longer while the main thread is
// busy with other work. Done once on a worker as soon as a store is made, it
// runs beside that work. Jobs wait for it: one started meanwhile would open a
// second session of its own. The library stays loaded for the life of the
// process.
QFuture<void> secretServiceReady()
{
#ifdef Q_OS_LINUX
    static const QFuture<void> ready = QtConcurrent::run(QThreadPool::globalInstance(), [] {
        QLibrary library(QStringLiteral("secret-1"), 0);
        if (library.load())
            openSecretServiceSession(library);
    });
    return ready;
#else
    return QtFuture::makeReadyFuture();
#endif
}

struct JobOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString text;
};

// Runs a job to its end, once the Secret Service's session is open. The job
// deletes itself later (deleteLater after finished()), so everything needed
// is copied out while it still exists.
QCoro::Task<JobOutcome> finish(QKeychain::Job *job)
{
    co_await secretServiceReady();
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    JobOutcome outcome {job->error(), job->errorString(), {}};
    if (auto *readJob = qobject_cast<QKeychain::ReadPasswordJob *>(job))
        outcome.text = readJob->textData();
    co_return outcome;
}

// Whether the failure says there is no vault at all. On Linux the library
// reports a session bus it cannot reach, or no Secret Service on it, as
// OtherError; a locked or refusing vault says AccessDenied instead.
bool isMissingVault(QKeychain::Error error)
{
#ifdef Q_OS_WIN
    return error == QKeychain::NoBackendAvailable;
#else
    return error == QKeychain::NoBackendAvailable || error == QKeychain::OtherError;
#endif
}

[[noreturn]] void raise(const char *operation, const QString &key, const JobOutcome &outcome)
{
    const std::string message = QStringLiteral("secure store %1 of \"%2\" failed: %3")
                                    .arg(QLatin1String(operation), key, outcome.errorText)
                                    .toStdString();
    if (isMissingVault(outcome.error))
        throw SecureStoreMissing(message);
    throw SecureStoreError(message);
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString serviceName)
    : m_serviceName(std::move(serviceName))
{
    secretServiceReady();
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_serviceName);
    job->setKey(key);
    const JobOutcome outcome = co_await finish(job);
    if (outcome.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (outcome.error != QKeychain::NoError)
        raise("read", key, outcome);
    co_return outcome.text;
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_serviceName);
    job->setKey(key);
    job->setTextData(value);
    const JobOutcome outcome = co_await finish(job);
    if (outcome.error != QKeychain::NoError)
        raise("write", key, outcome);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_serviceName);
    job->setKey(key);
    const JobOutcome outcome = co_await finish(job);
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        raise("delete", key, outcome);
}

} // namespace talvik
