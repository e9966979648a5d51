/*
 * Runs programs through QProcess behind the ProcessRunner interface, keeping no state between
 * runs.
 */
#pragma once

#include "platform/process_runner.h"

namespace talvik {

class QtProcessRunner final : public ProcessRunner {
public:
    QCoro::Task<ProcessResult> run(QString program, QStringList arguments, ProcessOptions options) override;
};

} // namespace talvik
