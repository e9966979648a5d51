#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace talvik {

// A file holding one count (a sysfs counter), kept open so that reading it
// again costs one read instead of an open, stats, a read and a close.
class CounterFile {
public:
    // Closed when the file cannot be opened.
    explicit CounterFile(const QString &path);
    ~CounterFile();
    CounterFile(const CounterFile &) = delete;
    CounterFile &operator=(const CounterFile &) = delete;

    // The path no longer names the open file: removed, or replaced by another
    // one. Also true when the file could not be opened.
    bool replaced() const;
    // The count, read again from the file's start; nothing when the read
    // fails or the text is not a count.
    std::optional<qint64> read() const;

private:
    QByteArray m_path;
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace talvik
