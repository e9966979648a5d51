#pragma once

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QString>

#include <functional>

namespace talvik {

// The preferences key of the log switch (absent: off).
inline constexpr const char *kLoggingEnabledKey = "logging_enabled";

// Writes the client's log messages (Qt's message handler) to a daily file in
// the log folder while it is enabled; switching takes effect at the next
// message. Files are bounded: a day's file that reaches the size limit goes
// on in a numbered file of the same day, and only the newest files are kept.
// Every line passes through redact(), so a secret that slipped into a
// message still does not reach the disk. Messages keep reaching the handler
// that was installed before (the console).
// How much the log folder holds: files, and bytes per file.
struct LogLimits {
    int maxFiles = 7;
    qint64 maxFileBytes = 5 * 1024 * 1024;
};

class LogWriter {
public:
    explicit LogWriter(QString folder, LogLimits limits = {},
                       std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); });
    // Gives the message handler back if this writer holds it.
    ~LogWriter();

    LogWriter(const LogWriter &) = delete;
    LogWriter &operator=(const LogWriter &) = delete;

    // Becomes the process's message handler (one writer at a time).
    void install();
    void setEnabled(bool on);
    bool enabled() const;
    QString folder() const { return m_folder; }

    // One message, as the handler receives it.
    void write(QtMsgType type, const QMessageLogContext &context, const QString &message);

    // Masks e-mail addresses (first character and domain kept), bearer
    // tokens, JSON web tokens, long opaque tokens and keys, and the values
    // of fields named like a token, code, key, secret or password.
    static QString redact(const QString &text);

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);
    // Opens the file for this moment: today's, or its next part when full.
    bool ensureFile(const QDateTime &now);
    QString fileName(const QDate &day, int part) const;
    void pruneOldFiles();

    const QString m_folder;
    const LogLimits m_limits;
    const std::function<QDateTime()> m_now;
    mutable QMutex m_mutex;
    bool m_enabled = false;
    QFile m_file;
    QDate m_day;
    int m_part = 1;
    QtMessageHandler m_previous = nullptr;
    bool m_installed = false;
};

} // namespace talvik
