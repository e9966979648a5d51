#include "platform/qt/keychain_secure_store.h"

#include <QCoroSignal>
#include <QLibrary>
#include <QThreadPool>
#include <qt6keychain/keychain.h>

#include <mutex>

namespace talvik {

namespace {

struct JobOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString text;
};

// Runs a job to its end. The job deletes itself later (deleteLater after
// finished()), so everything needed is copied out while it still exists.
QCoro::Task<JobOutcome> finish(QKeychain::Job *job)
{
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

// On Linux the keychain loads the Secret Service's client library (and with
// it GLib's object system and I/O, eight libraries) at its first job, on the
// thread that starts the job: a few milliseconds of the main thread, just
// when the window draws its first frame or a command asks for its device id.
// Loaded once on a worker as soon as a store is made, it is there by then; a
// job started meanwhile waits for the loader's lock, as it would have loaded
// it itself. The library stays loaded for the life of the process.
void loadSecretServiceLibraryInBackground()
{
#ifdef Q_OS_LINUX
    static std::once_flag started;
    std::call_once(started, [] {
        QThreadPool::globalInstance()->start([] { QLibrary(QStringLiteral("secret-1"), 0).load(); });
    });
#endif
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString serviceName)
    : m_serviceName(std::move(serviceName))
{
    loadSecretServiceLibraryInBackground();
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
