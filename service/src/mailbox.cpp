/*
 * Delivers sign-in codes by writing each one to a text file in a directory instead of sending
 * mail. The file name is derived from the address, so a newer code for the same address replaces
 * the older message. Delivery reports false as soon as a file step fails, and logs only after the
 * file is in place.
 */
#include "mailbox.h"

#include "logger.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>

namespace talvik::service {

FileMailbox::FileMailbox(QString directory, Logger *logger)
    : m_directory(std::move(directory))
    , m_logger(logger)
{
}

QString FileMailbox::fileFor(const QString &email) const
{
    const QByteArray digest = QCryptographicHash::hash(email.toLower().toUtf8(), QCryptographicHash::Sha256);
    return QDir(m_directory).filePath(QString::fromLatin1(digest.toHex()) + QStringLiteral(".txt"));
}

bool FileMailbox::deliver(const QString &email, const QString &code, Clock::TimePoint expiresAt)
{
    if (!QDir().mkpath(m_directory))
        return false;
    // The messages hold live sign-in codes: nobody else may list or read them.
    if (!QFile::setPermissions(m_directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ExeOwner))
        return false;
    const QString path = fileFor(email);
    const QString expires
        = QDateTime::fromSecsSinceEpoch(toEpochSeconds(expiresAt), Qt::UTC).toString(Qt::ISODate);
    const QString message = QStringLiteral("To: %1\n"
                                           "Subject: Your Talvik sign-in code\n"
                                           "Expires: %2\n"
                                           "Code: %3\n")
                                .arg(email, expires, code);

    // Written through a temporary file and renamed, so a reader never sees a
    // half-written message.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the code is written, so the content is never in a file with wider permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(message.toUtf8());
    // commit() also fails if an earlier write failed, which is why the result of write() is not
    // checked.
    if (!file.commit())
        return false;
    if (m_logger)
        m_logger->info(QStringLiteral("mail: sign-in code for %1 written to %2").arg(maskEmail(email), path));
    return true;
}

} // namespace talvik::service
