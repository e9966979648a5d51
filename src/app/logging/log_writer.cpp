/*
 * Writes Qt's log messages to daily files, with private values masked. Once install() has run, Qt
 * calls the static handler, which finds the writer through a global pointer, lets it write the
 * line and passes the message on to the handler that was there before. Each write picks the file
 * by day and size, and opening a file deletes the oldest ones beyond the limit. A mutex guards the
 * file and the enabled flag, as messages can come from any thread.
 */
#include "app/logging/log_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>

namespace talvik {

namespace {

std::atomic<LogWriter *> g_writer {nullptr};

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "DEBUG";
    case QtInfoMsg:
        return "INFO";
    case QtWarningMsg:
        return "WARN";
    case QtCriticalMsg:
        return "ERROR";
    case QtFatalMsg:
        return "FATAL";
    }
    return "INFO";
}

const QString kFilePrefix = QStringLiteral("talvik-");
const QString kFileSuffix = QStringLiteral(".log");

} // namespace

LogWriter::LogWriter(QString folder, LogLimits limits, std::function<QDateTime()> now)
    : m_folder(std::move(folder))
    , m_limits(limits)
    , m_now(std::move(now))
{
}

LogWriter::~LogWriter()
{
    if (m_installed) {
        // Only the writer still registered puts the previous handler back. If another has replaced
        // it since, the exchange fails and that one's handler stays in place.
        LogWriter *self = this;
        if (g_writer.compare_exchange_strong(self, nullptr))
            qInstallMessageHandler(m_previous);
    }
}

void LogWriter::install()
{
    if (m_installed)
        return;
    m_installed = true;
    // Set before the handler is installed, so that the first message already finds its writer.
    g_writer = this;
    m_previous = qInstallMessageHandler(&LogWriter::handle);
}

void LogWriter::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogWriter *writer = g_writer.load();
    if (!writer)
        return;
    // The earlier handler gets the message as it came, even while writing to the file is off.
    writer->write(type, context, message);
    if (writer->m_previous)
        writer->m_previous(type, context, message);
}

void LogWriter::setEnabled(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_enabled = on;
    // The next write after logging is turned on again goes through ensureFile(), which opens the
    // file anew or creates it if it was deleted meanwhile.
    if (!on)
        m_file.close();
}

bool LogWriter::enabled() const
{
    QMutexLocker lock(&m_mutex);
    return m_enabled;
}

void LogWriter::write(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker lock(&m_mutex);
    if (!m_enabled)
        return;
    const QDateTime now = m_now();
    if (!ensureFile(now))
        return;
    const QString category = context.category ? QString::fromUtf8(context.category) : QStringLiteral("default");
    const QString line = QStringLiteral("%1 %2 %3: %4\n")
                             .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                  QString::fromLatin1(levelName(type)), category, redact(message));
    // Flushed line by line, so that the last messages before a crash are not lost in the buffer.
    m_file.write(line.toUtf8());
    m_file.flush();
}

QString LogWriter::fileName(const QDate &day, int part) const
{
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    const QString name = part == 1 ? kFilePrefix + date + kFileSuffix
                                   : kFilePrefix + date + QStringLiteral("-%1").arg(part) + kFileSuffix;
    return QDir(m_folder).filePath(name);
}

// Makes sure the open file is the right one for this moment; false means the line is dropped. The
// size is checked before a line is written, so a file may exceed the limit by its last line.
bool LogWriter::ensureFile(const QDateTime &now)
{
    const QDate today = now.date();
    const bool full = m_file.isOpen() && m_file.size() >= m_limits.maxFileBytes;
    if (m_file.isOpen() && today == m_day && !full)
        return true;
    m_file.close();
    // A new day starts again at part 1; on the same day the search below goes on from the current
    // part. A file that does not exist has size 0, which ends the search: with part 1 full and no
    // part 2, it stops at 2.
    if (today != m_day) {
        m_day = today;
        m_part = 1;
    }
    if (!QDir().mkpath(m_folder))
        return false;
    // The first part of the day that still has room (a restart goes on
    // where the last run stopped).
    while (QFileInfo(fileName(m_day, m_part)).size() >= m_limits.maxFileBytes)
        ++m_part;
    m_file.setFileName(fileName(m_day, m_part));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    // Done after opening, so the new file counts towards the limit.
    pruneOldFiles();
    return true;
}

void LogWriter::pruneOldFiles()
{
    // Oldest first: by day, then by part (talvik-2026-03-01.log,
    // talvik-2026-03-01-2.log, ...). Other files in the folder are not ours.
    static const QRegularExpression ours(QStringLiteral(R"(^talvik-(\d{4}-\d{2}-\d{2})(?:-(\d+))?\.log$)"));
    QList<std::pair<QString, QString>> files; // sort key, path
    const QDir dir(m_folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = ours.match(name);
        if (!match.hasMatch())
            continue;
        const int part = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
        // The padding makes text order equal number order: part 2 gives "2026-03-01/000002", which
        // sorts before "2026-03-01/000010", whereas a bare "10" would sort before "2".
        files.append({match.captured(1) + QStringLiteral("/%1").arg(part, 6, 10, QLatin1Char('0')), dir.filePath(name)});
    }
    std::sort(files.begin(), files.end());
    // Seven files with a limit of five give 2, so the two oldest go; a negative result skips the
    // loop.
    const qsizetype excess = files.size() - m_limits.maxFiles;
    for (qsizetype i = 0; i < excess; ++i)
        QFile::remove(files.at(i).second);
}

QString LogWriter::redact(const QString &text)
{
    static const QRegularExpression email(
        QStringLiteral(R"(([A-Za-z0-9._%+\-])[A-Za-z0-9._%+\-]*@([A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)+))"));
    static const QRegularExpression bearer(QStringLiteral(R"((Bearer\s+)\S+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression namedValue(
        QStringLiteral(R"((\b[A-Za-z_]*(?:token|code|key|secret|password)["']?\s*[:=]\s*["']?)[^\s"',;&}]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // This pass has to run before the one for long runs, whose pattern lacks "+", "/" and "=" and
    // would leave pieces of such a key readable.
    static const QRegularExpression base64Key(QStringLiteral(R"([A-Za-z0-9+/]{42,43}=)"));
    static const QRegularExpression opaque(QStringLiteral(R"([A-Za-z0-9_\-]{32,})"));
    // A UUID has 36 characters, hyphens included, so the pattern for long runs matches it as well.
    // The anchors spare it only when it is the whole run.
    static const QRegularExpression uuid(
        QStringLiteral(R"(^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$)"));

    QString result = text;
    result.replace(email, QStringLiteral("\\1***@\\2"));
    result.replace(bearer, QStringLiteral("\\1[redacted]"));
    result.replace(namedValue, QStringLiteral("\\1[redacted]"));
    result.replace(base64Key, QStringLiteral("[redacted]"));
    // Long runs of token characters: opaque tokens, parts of JSON web
    // tokens. Ids in
    // the UUID form stay readable.
    QString masked;
    // End of the last match. The loop copies the text between matches unchanged and decides for
    // each match whether to mask it, which a plain replace could not do.
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = opaque.globalMatch(result);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        masked += result.mid(from, match.capturedStart() - from);
        masked += uuid.match(match.captured()).hasMatch() ? match.captured() : QStringLiteral("[redacted]");
        from = match.capturedEnd();
    }
    // The rest after the last match, or the whole text when there was none.
    masked += result.mid(from);
    return masked;
}

} // namespace talvik
