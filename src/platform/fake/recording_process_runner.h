#pragma once

#include "platform/process_runner.h"

#include <QList>

#include <functional>

namespace talvik {

// Records every command instead of running it, and answers with a result the
// test chooses (by default: started, exit code 0, no output).
class RecordingProcessRunner final : public ProcessRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
        ProcessOptions options;
    };
    using Responder = std::function<ProcessResult(const Call &)>;

    QCoro::Task<ProcessResult> run(QString program, QStringList arguments, ProcessOptions options) override;

    void setResponder(Responder responder) { m_responder = std::move(responder); }
    const QList<Call> &calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    QList<Call> m_calls;
    Responder m_responder;
};

} // namespace talvik
