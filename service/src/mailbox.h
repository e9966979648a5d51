#pragma once

#include "clock.h"

#include <QString>

namespace talvik::service {

class Logger;

// Where sign-in codes are "mailed" to.
class Mailbox {
public:
    virtual ~Mailbox() = default;
    // False when the message could not be delivered; the request then fails
    // instead of leaving the user waiting for a code that never arrives.
    virtual bool deliver(const QString &email, const QString &code, Clock::TimePoint expiresAt) = 0;
};

// One file per address in a directory, holding the latest message; the
// directory and the files are for the service's user alone. The console gets
// a notice with the masked address and the file's name, never the code
// itself, because console output usually ends up in logs.
class FileMailbox final : public Mailbox {
public:
    FileMailbox(QString directory, Logger *logger);

    bool deliver(const QString &email, const QString &code, Clock::TimePoint expiresAt) override;

    // The file that holds the messages for an address: the SHA-256 of the
    // lower-cased address in hex, ".txt". Two addresses never share a file,
    // no address can name a path outside the directory, and the name does
    // not show the address.
    QString fileFor(const QString &email) const;

private:
    QString m_directory;
    Logger *m_logger;
};

} // namespace talvik::service
