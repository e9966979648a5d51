/*
 * Runs the log switch, opens the log folder and deletes its files, using services it holds by
 * reference. Opening the folder and hiding the "cleared" text run as coroutines, each started by a
 * plain method. Each keeps a QPointer to the page and checks it after waiting, since the page can
 * be gone by then. Outcome texts pass through setStatus, whose counter lets the delayed hiding
 * recognise its own text.
 */
#include "logging_page_model.h"

#include "app/logging/log_folder.h"
#include "app/logging/log_writer.h"
#include "l10n/l10n.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "ui/settings/required_service.h"
#include "ui/state/qml_services.h"

#include <QDir>
#include <QPointer>

#ifdef Q_OS_WIN
#include "platform/windows/windows_folders.h"
#endif

namespace talvik {

using namespace std::chrono_literals;

LoggingPageModel::Dependencies LoggingPageModel::applicationDependencies()
{
    // The writer's own folder comes first, so that the page shows and clears the place the running
    // writer reports. Without a writer the general log folder is used.
    const QmlServices &services = qmlServices();
    return {
        .preferences = requiredService(services.preferences, "the preferences store"),
        .processes = requiredService(services.processes, "the process runner"),
        .clock = requiredService(services.clock, "the clock"),
        .folder = services.logWriter ? services.logWriter->folder() : logFolder(),
        .writer = services.logWriter,
    };
}

LoggingPageModel::LoggingPageModel(QObject *parent)
    : LoggingPageModel(applicationDependencies(), parent)
{
}

// m_deps must stay declared before m_loggingEnabled: the parameter has been moved from, so the
// preference is read through the member. A preference with no value counts as off.
LoggingPageModel::LoggingPageModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_loggingEnabled(m_deps.preferences.boolean(QString::fromLatin1(kLoggingEnabledKey)).value_or(false))
{
}

std::pair<QString, QStringList> LoggingPageModel::openFolderCommand(const QString &folder)
{
#ifdef Q_OS_WIN
    // By its full path: the client runs with administrator rights, and a bare
    // name is looked up in the current folder first.
    return {knownWindowsFolders().explorer(), {QDir::toNativeSeparators(folder)}};
#else
    return {QStringLiteral("xdg-open"), {folder}};
#endif
}

void LoggingPageModel::setStatus(const QString &status)
{
    // The number goes up even when the text stays the same. If logs are cleared at 0 s and again
    // at 1.5 s, the timer ending at 2 s finds a newer number and the text stays until 3.5 s.
    ++m_statusGeneration;
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void LoggingPageModel::setLoggingEnabled(bool on)
{
    m_loggingEnabled = on;
    emit loggingEnabledChanged();
    m_deps.preferences.setBoolean(QString::fromLatin1(kLoggingEnabledKey), on);
    if (m_deps.writer)
        m_deps.writer->setEnabled(on);
}

void LoggingPageModel::openFolder()
{
    QCoro::connect(runOpenFolder(), this, [] {});
}

QCoro::Task<> LoggingPageModel::runOpenFolder()
{
    QPointer<LoggingPageModel> self(this);
    const QString folder = m_deps.folder;
    // mkpath also succeeds when the folder already exists. This part runs before the first wait,
    // so the page needs no check yet.
    if (!QDir().mkpath(folder)) {
        setStatus(l10n().text("settings_logging_open_failed"));
        co_return;
    }
    const std::pair<QString, QStringList> command = openFolderCommand(folder);
    ProcessRunner &processes = m_deps.processes;
    // The exit code says nothing useful (explorer.exe answers 1 on success).
    const ProcessResult result = co_await processes.run(command.first, command.second);
    if (!self)
        co_return;
    if (!result.started)
        self->setStatus(l10n().text("settings_logging_open_failed"));
}

void LoggingPageModel::clearLogs()
{
    if (!clearLogFiles(m_deps.folder)) {
        setStatus(l10n().text("settings_logging_clear_failed"));
        return;
    }
    setStatus(l10n().text("settings_logging_cleared"));
    // setStatus must come first: it gives the text its number, and the timer has to carry that
    // number.
    QCoro::connect(hideClearedLater(m_statusGeneration), this, [] {});
}

QCoro::Task<> LoggingPageModel::hideClearedLater(int generation)
{
    QPointer<LoggingPageModel> self(this);
    Clock &clock = m_deps.clock;
    co_await clock.sleep(2s);
    if (self && self->m_statusGeneration == generation)
        self->setStatus(QString());
}

} // namespace talvik
