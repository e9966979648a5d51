#pragma once

#include <QString>

#include <cstdio>
#include <mutex>

namespace talvik::service {

// Line-oriented log shared by the HTTP worker threads. Callers are expected
// to pass only texts that hold no secret: the request log carries method,
// path (never the query or headers), status and duration.
class Logger {
public:
    explicit Logger(std::FILE *out = stderr, bool enabled = true);

    void info(const QString &line);
    void setEnabled(bool enabled);

private:
    std::mutex m_mutex;
    std::FILE *m_out;
    bool m_enabled;
};

// "alice@example.com" -> "a***@example.com": enough to tell addresses apart
// in a log without writing them out.
QString maskEmail(const QString &email);

} // namespace talvik::service
