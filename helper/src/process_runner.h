#pragma once

#include "net_commands.h"

#include <QByteArray>
#include <QString>

namespace talvik::helper {

struct ProcessResult {
    bool started = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;

    bool ok() const { return started && exitCode == 0; }
    // A short description of a failure for logs and error answers.
    QString failureText(const Command &command) const;
};

// Runs short-lived programs to their end. Programs are started with an
// argument list (no shell); the input is written through a pipe.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual ProcessResult run(const Command &command) = 0;
};

class QtProcessRunner final : public ProcessRunner {
public:
    ProcessResult run(const Command &command) override;
};

// Whether a program can be found in PATH (or at its path).
bool programAvailable(const QString &program);

} // namespace talvik::helper
