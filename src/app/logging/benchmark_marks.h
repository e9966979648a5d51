#pragma once

#include <QtGlobal>

#include <chrono>
#include <cstdio>

namespace talvik {

// For the start-up benchmark only: whether it asked the client to print the
// moments it times (TALVIK_REPORT_FIRST_FRAME set).
inline bool benchmarkMarksAsked()
{
    return !qEnvironmentVariableIsEmpty("TALVIK_REPORT_FIRST_FRAME");
}

// Prints "<name>-monotonic-ns <now>" on standard output, so the benchmark can
// time a step from the moment it started the process.
inline void printBenchmarkMark(const char *name)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    std::printf("%s-monotonic-ns %lld\n", name, static_cast<long long>(nanoseconds));
    std::fflush(stdout);
}

} // namespace talvik
