/*
 * Writes time-stamped lines to a C stream, and shortens e-mail addresses for use in such lines.
 * One mutex guards both the on/off switch and the writing, so lines from different threads do not
 * mix.
 */
#include "logger.h"

#include <QDateTime>

namespace talvik::service {

Logger::Logger(std::FILE *out, bool enabled)
    : m_out(out)
    , m_enabled(enabled)
{
}

void Logger::info(const QString &line)
{
    std::lock_guard lock(m_mutex);
    if (!m_enabled || !m_out)
        return;
    const QByteArray text
        = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + ' ' + line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), m_out);
    std::fflush(m_out);
}

void Logger::setEnabled(bool enabled)
{
    std::lock_guard lock(m_mutex);
    m_enabled = enabled;
}

QString maskEmail(const QString &email)
{
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    // Covers a missing '@' (-1) and an empty local part (0), where no first letter could be kept.
    if (at <= 0)
        return QStringLiteral("***");
    return email.left(1) + QStringLiteral("***") + email.mid(at);
}

} // namespace talvik::service
