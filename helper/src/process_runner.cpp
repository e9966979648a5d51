/*
 * Runs one external program while the calling thread waits, feeding it the command's input and
 * collecting its exit code and both output streams. Failures are not thrown but recorded in the
 * ProcessResult, which failureText turns into one line.
 */
#include "process_runner.h"

#include <QProcess>
#include <QStandardPaths>

namespace talvik::helper {

namespace {
// Requests are served one at a time, so a hung program holds up every
// client; the programs run here finish in well under a second.
constexpr int kTimeoutMs = 5000;
}

QString ProcessResult::failureText(const Command &command) const
{
    // value() gives an empty string for a missing argument, and trimmed() below drops the spaces
    // this leaves.
    const QString name = command.program + u' ' + command.arguments.value(0) + u' ' + command.arguments.value(1);
    if (!started)
        return QStringLiteral("%1: could not run the program").arg(command.program);
    const QString message = QString::fromUtf8(errors).trimmed().left(300);
    return QStringLiteral("%1 failed (exit code %2)%3")
        .arg(name.trimmed())
        .arg(exitCode)
        .arg(message.isEmpty() ? QString() : QStringLiteral(": ") + message);
}

ProcessResult QtProcessRunner::run(const Command &command)
{
    ProcessResult result;
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.start();
    if (!process.waitForStarted(kTimeoutMs))
        return result;
    result.started = true;
    if (!command.input.isEmpty())
        process.write(command.input);
    // A program that reads its input to the end needs this end of file, or it would wait until the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        result.exitCode = -1;
        result.errors = "timed out";
        return result;
    }
    // After a crash exitCode() means nothing, so -1 keeps ok() false.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

bool programAvailable(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace talvik::helper
