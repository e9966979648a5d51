/*
 * Reads a count through one descriptor held for the object's life, with the device and inode noted
 * at opening telling whether the path still leads to that file.
 */
#include "platform/linux/counter_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvik {

CounterFile::CounterFile(const QString &path)
    : m_path(QFile::encodeName(path))
{
    m_fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
    struct stat status { };
    // Without its identity replaced() could not compare the file, so a failed fstat counts as a
    // failed open.
    if (m_fd >= 0 && ::fstat(m_fd, &status) == 0) {
        m_device = status.st_dev;
        m_inode = status.st_ino;
    } else if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

CounterFile::~CounterFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CounterFile::replaced() const
{
    struct stat status { };
    return m_fd < 0 || ::stat(m_path.constData(), &status) != 0 || status.st_dev != m_device
           || status.st_ino != m_inode;
}

std::optional<qint64> CounterFile::read() const
{
    if (m_fd < 0)
        return std::nullopt;
    // A 64-bit count is at most 20 digits and a line break.
    char text[32];
    const ssize_t size = ::pread(m_fd, text, sizeof text, 0);
    if (size <= 0)
        return std::nullopt;
    bool ok = false;
    // The text 1234 with its line break gives 1234; negative or non-numeric text, or a number
    // beyond qint64, gives nothing.
    const qint64 value = QByteArray::fromRawData(text, size).trimmed().toLongLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

} // namespace talvik
