#include "app/installer_download.h"

#include "api/request_network.h"
#include "app/update_source.h"
#include "l10n/l10n.h"

#include <QCoroSignal>
#include <QFile>
#include <QNetworkReply>

#include <optional>

namespace talvik {

namespace {

// Copies the answer into the file chunk by chunk and remembers why it
// stopped early, if it did.
class DownloadSink : public QObject {
public:
    enum class Stop { None, Status, Write, Redirect };

    DownloadSink(QNetworkReply &reply, QFile &file, DownloadHooks &hooks)
        : m_reply(reply)
        , m_file(file)
        , m_hooks(hooks)
    {
        connect(&reply, &QNetworkReply::readyRead, this, &DownloadSink::takeChunk);
        connect(&reply, &QNetworkReply::redirected, this, &DownloadSink::checkRedirect);
    }

    Stop stop() const { return m_stop; }
    const QUrl &refusedRedirect() const { return m_refusedRedirect; }

private:
    void takeChunk()
    {
        const int status = m_reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299) {
            // An error page must not end up as the installer.
            halt(Stop::Status);
            return;
        }
        const QByteArray chunk = m_reply.readAll();
        if (m_file.write(chunk) != chunk.size()) {
            halt(Stop::Write);
            return;
        }
        m_received += chunk.size();
        const qint64 total = m_reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (total > 0 && m_hooks.progress)
            m_hooks.progress(std::min(1.0, double(m_received) / double(total)));
    }

    void checkRedirect(const QUrl &target)
    {
        if (m_hooks.allowRedirect && m_hooks.allowRedirect(target)) {
            emit m_reply.redirectAllowed();
            return;
        }
        m_refusedRedirect = target;
        halt(Stop::Redirect);
    }

    void halt(Stop why)
    {
        if (m_stop == Stop::None)
            m_stop = why;
        m_reply.abort();
    }

    QNetworkReply &m_reply;
    QFile &m_file;
    DownloadHooks &m_hooks;
    qint64 m_received = 0;
    Stop m_stop = Stop::None;
    QUrl m_refusedRedirect;
};

// Why the download failed, if it did: the description the user sees.
std::optional<QString> downloadFailure(const DownloadSink &sink, const QFile &file, const QNetworkReply &reply,
                                       const QString &path)
{
    switch (sink.stop()) {
    case DownloadSink::Stop::Write:
        return l10n().updateErrorSave(path);
    case DownloadSink::Stop::Redirect:
        return l10n().updateErrorUntrustedSource(addressOrigin(sink.refusedRedirect()));
    case DownloadSink::Stop::Status:
        return l10n().updateErrorDownload();
    case DownloadSink::Stop::None:
        break;
    }
    if (file.error() != QFileDevice::NoError)
        return l10n().updateErrorSave(path);
    if (reply.error() != QNetworkReply::NoError)
        return l10n().updateErrorDownload();
    return std::nullopt;
}

} // namespace

QCoro::Task<> downloadToFile(QObject &networkOwner, QUrl address, QString path, DownloadHooks hooks)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw UpdateFailure(l10n().updateErrorSave(path));

    const RequestNetwork network(networkOwner);
    QNetworkRequest request(address);
    // Every redirect is checked by the caller's rule: following one blindly
    // would let a trusted address hand the download to any other host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // The reply belongs to the manager; it goes when the manager does.
    QNetworkReply *reply = network.manager().get(request);
    DownloadSink sink(*reply, file, hooks);
    co_await qCoro(reply, &QNetworkReply::finished);

    file.close();
    const std::optional<QString> failure = downloadFailure(sink, file, *reply, path);
    if (failure) {
        // A part of the file, or an error page, is nothing to keep.
        file.remove();
        throw UpdateFailure(*failure);
    }
}

} // namespace talvik
