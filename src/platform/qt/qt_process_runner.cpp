/*
 * Runs a program on QProcess as a coroutine: the options are applied first, a detached start
 * returns at once, and otherwise the coroutine sleeps until ProcessEnd reports the end and then
 * gathers exit code and output. The process and its watcher live in the coroutine's frame, so they
 * last across the wait.
 */
#include "platform/qt/qt_process_runner.h"

#include "platform/hidden_window.h"
#include "platform/native_arguments.h"

#include <QCoroSignal>
#include <QProcess>

namespace talvik {

namespace {

// One signal for both ways a process can end: it finished, or it never
// started. (Waiting for "started" alone would hang on a missing program.)
class ProcessEnd : public QObject {
    Q_OBJECT
public:
    explicit ProcessEnd(QProcess &process)
    {
        connect(&process, &QProcess::finished, this, &ProcessEnd::reach);
        connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // Other errors are not an end by themselves; a crash, for one, is followed by
            // finished().
            if (error == QProcess::FailedToStart)
                reach();
        });
    }

    bool reached() const { return m_reached; }

signals:
    void ended();

private:
    void reach()
    {
        m_reached = true;
        emit ended();
    }

    bool m_reached = false;
};

} // namespace

QCoro::Task<ProcessResult> QtProcessRunner::run(QString program, QStringList arguments,
                                                ProcessOptions options)
{
    QProcess process;
    if (options.hiddenWindow)
        runWithoutWindow(process);
    if (!options.nativeArguments.isEmpty())
        setNativeArguments(process, options.nativeArguments, arguments);
    if (options.detached) {
        process.setProgram(program);
        process.setArguments(arguments);
        ProcessResult detached;
        detached.started = process.startDetached();
        co_return detached;
    }
    // Connected before start(), since a failure signalled inside it would otherwise go unseen.
    ProcessEnd end(process);

    process.start(program, arguments);
    // A start failure may be reported inside start() itself.
    if (!end.reached())
        co_await qCoro(&end, &ProcessEnd::ended);

    ProcessResult result;
    if (process.error() == QProcess::FailedToStart)
        co_return result;
    result.started = true;
    // A crashed program has no meaningful exit code: it gives started true with -1, unlike a
    // failed start.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    co_return result;
}

} // namespace talvik

#include "qt_process_runner.moc"
