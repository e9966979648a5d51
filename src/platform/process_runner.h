#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace talvik {

struct ProcessOptions {
    // Run without showing a console window (Windows); no effect elsewhere.
    bool hiddenWindow = false;
    // Return as soon as the program has started, without waiting for it to
    // end; the result then carries no exit code and no output. For programs
    // that must outlive the caller (an installer replacing it).
    bool detached = false;
    // When not empty: the whole argument text of the command line, handed to
    // the program exactly as written instead of being quoted from the
    // argument list (Windows programs such as netsh parse their command line
    // themselves). Elsewhere it is split like a shell would split it.
    QString nativeArguments {};
};

struct ProcessResult {
    // False when the program could not be started at all; then exitCode is -1.
    bool started = false;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs a program with an argument list (never through a shell) and waits for
// it to end. Never throws: a program that cannot be started gives started=false.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    virtual QCoro::Task<ProcessResult> run(QString program, QStringList arguments,
                                           ProcessOptions options = {})
        = 0;
};

} // namespace talvik
