#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <stdexcept>

namespace talvik {

// A failed step of the self-update, with the description the user sees after
// "Update failed: ".
class UpdateFailure : public std::runtime_error {
public:
    explicit UpdateFailure(const QString &description)
        : std::runtime_error(description.toStdString())
        , m_description(description)
    {
    }

    const QString &description() const { return m_description; }

private:
    QString m_description;
};

struct DownloadHooks {
    // Called with received ÷ total after each chunk, when the answer
    // announced a length above zero.
    std::function<void(double)> progress;
    // Decides whether a redirect may be followed; a refused one fails the
    // download as an untrusted source.
    std::function<bool(const QUrl &)> allowRedirect;
};

// Fetches `address` with a plain GET (a fresh network client owned by
// `networkOwner`, no backend headers) into a new file at `path`, writing
// every chunk as it arrives. The file must not exist yet: it is created
// exclusively, so nothing planted under that name (a link included) is
// written through. Throws UpdateFailure when the file
// cannot be written, the server answers with anything but success, or the
// connection fails; the file is removed then.
QCoro::Task<> downloadToFile(QObject &networkOwner, QUrl address, QString path, DownloadHooks hooks);

} // namespace talvik
