/*
 * Logs a command before asking the responder for its result, so a responder that looks at calls()
 * finds the current command last.
 */
#include "platform/fake/recording_process_runner.h"

namespace talvik {

QCoro::Task<ProcessResult> RecordingProcessRunner::run(QString program, QStringList arguments,
                                                       ProcessOptions options)
{
    Call call {std::move(program), std::move(arguments), options};
    m_calls.append(call);
    if (m_responder)
        co_return m_responder(call);
    co_return ProcessResult {true, 0, {}, {}};
}

} // namespace talvik
