#pragma once

#include "process_runner.h"

#include <QList>

namespace talvik::helper::test {

// Records the programs the helper would run; every run succeeds unless the
// program is listed in `failing`, which then answers with that text on stderr.
class RecordingRunner final : public ProcessRunner {
public:
    ProcessResult run(const Command &command) override
    {
        commands.append(command);
        ProcessResult result;
        result.started = true;
        result.exitCode = 0;
        if (failing.contains(command.program)) {
            result.exitCode = 1;
            result.errors = failing.value(command.program);
        }
        return result;
    }

    QList<Command> commands;
    QHash<QString, QByteArray> failing;
};

} // namespace talvik::helper::test
