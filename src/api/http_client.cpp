/*
 * Sends one HTTP request as a coroutine and turns its outcome into either an ApiResponse or an
 * exception. HttpClient::send builds the Qt request, hands the reply to a ReplyWatch in its own
 * frame and sleeps until the watch reports the end. The watch records why a reply was cut short,
 * and send reads that record before it looks at the reply itself. Only when neither the watch nor
 * an HTTP status explains the outcome is Qt's network error translated into a failure kind.
 */
#include "api/http_client.h"

#include "api/certificate_rule.h"
#include "api/request_failure.h"
#include "api/tls_trust.h"
#include "models/model_error.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QUrlQuery>

namespace talvik {

namespace {

// Follows one reply to its end: runs the connect and receive time-outs,
// applies the certificate rule, refuses oversized answers, and emits done()
// once the reply has finished for whatever reason.
class ReplyWatch : public QObject {
    Q_OBJECT
public:
    // An aborted reply reports a plain cancellation whatever the cause, so the real reason is kept
    // here.
    enum class Abort { None, ConnectTimeout, ReceiveTimeout, TooLarge };

    ReplyWatch(QNetworkReply *reply, Clock &clock, const QString &apiHost, const HttpOptions &options)
        : m_reply(reply)
        , m_connectTimer(clock.createTimer())
        , m_receiveTimer(clock.createTimer())
        , m_receiveTimeout(options.receiveTimeout)
    {
        connect(m_connectTimer.get(), &Timer::timeout, this, [this] { abort(Abort::ConnectTimeout); });
        connect(m_receiveTimer.get(), &Timer::timeout, this, [this] { abort(Abort::ReceiveTimeout); });
        // Ends the connect phase and begins the wait for the answer, so the two time-outs never
        // run together.
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            m_connectTimer->stop();
            restartReceiveTimer();
        });
        // The answer stays buffered in the reply until it ends: refuse one that
        // announces or reaches more than the limit.
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, limit = options.maxBodyBytes] {
            // Without a Content-Length header the value converts to 0 and passes; the readyRead
            // check below then catches a body that grows too large.
            if (m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limit)
                abort(Abort::TooLarge);
        });
        connect(reply, &QNetworkReply::readyRead, this, [this, limit = options.maxBodyBytes] {
            // Nothing reads from the reply before it ends, so bytesAvailable() is the total
            // received so far. With the default limit, 16777216 bytes pass and 16777217 are
            // refused.
            if (m_reply->bytesAvailable() > limit)
                abort(Abort::TooLarge);
            else
                restartReceiveTimer();
        });
        connect(reply, &QNetworkReply::sslErrors, this, [this, apiHost](const QList<QSslError> &errors) {
            const QList<QSslCertificate> chain = m_reply->sslConfiguration().peerCertificateChain();
            // ignoreSslErrors() has an effect only when called while this signal is being handled,
            // so the decision cannot be put off to a later step.
            if (acceptsIpEndpointCertificate(m_reply->url().host(), chain, apiHost,
                                             QDateTime::currentDateTimeUtc()))
                m_reply->ignoreSslErrors(errors);
            else
                m_certificateRefused = true;
        });
        connect(reply, &QNetworkReply::finished, this, &ReplyWatch::finish);
        // A reply destroyed with its manager (a container torn down under a
        // request still waiting) never finishes: end the wait here instead.
        connect(reply, &QObject::destroyed, this, &ReplyWatch::finish);
        m_connectTimer->start(options.connectTimeout, Timer::Mode::SingleShot);
    }

    bool isDone() const { return m_done; }
    Abort aborted() const { return m_abort; }
    bool certificateRefused() const { return m_certificateRefused; }

signals:
    void done();

private:
    // Reached from both finished and destroyed; m_done makes the second call do nothing. done() is
    // emitted last because the waiting coroutine may resume and destroy this watch, so no member
    // may be touched after it.
    void finish()
    {
        if (m_done)
            return;
        m_connectTimer->stop();
        m_receiveTimer->stop();
        m_done = true;
        emit done();
    }

    // Each arriving chunk starts the period anew, so it limits silence and not total time: with 15
    // s, a chunk every 10 s can go on indefinitely. While the connect timer still runs, the call
    // does nothing.
    void restartReceiveTimer()
    {
        if (!m_connectTimer->isActive())
            m_receiveTimer->start(m_receiveTimeout, Timer::Mode::SingleShot);
    }

    // The first reason wins. It is stored before the reply is aborted because
    // QNetworkReply::abort() emits finished, which runs finish() and may wake send() to read it.
    void abort(Abort reason)
    {
        if (m_abort != Abort::None || m_done)
            return;
        m_abort = reason;
        // The reply is gone when its manager was destroyed under a request
        // left waiting at shutdown.
        if (m_reply)
            m_reply->abort();
    }

    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<Timer> m_connectTimer;
    std::unique_ptr<Timer> m_receiveTimer;
    milliseconds m_receiveTimeout;
    Abort m_abort = Abort::None;
    bool m_certificateRefused = false;
    bool m_done = false;
};

// Sorts an error that came without an HTTP status. `underlying` is written only for socket and TLS
// handshake errors, so the caller must initialise it.
FailureKind kindOfNetworkError(QNetworkReply::NetworkError error, UnderlyingError &underlying)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        underlying = UnderlyingError::Socket;
        return FailureKind::ConnectionError;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        underlying = UnderlyingError::Socket;
        return FailureKind::ConnectionTimeout;
    case QNetworkReply::OperationCanceledError:
        return FailureKind::Cancelled;
    case QNetworkReply::SslHandshakeFailedError:
        underlying = UnderlyingError::TlsHandshake;
        return FailureKind::Other;
    default:
        return FailureKind::Other;
    }
}

} // namespace

// Stricter than a mere parse: valid JSON with an array at the top is refused too.
QJsonObject ApiResponse::object() const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw ModelError(QStringLiteral("answer"), QStringLiteral("body"),
                         QStringLiteral("is not a JSON object"));
    return document.object();
}

// The manager and clock are held by reference and must outlive the client. The client in turn must
// outlive a running send(), which uses its members after suspending.
HttpClient::HttpClient(QNetworkAccessManager &network, Clock &clock, QString apiHost, HttpOptions options)
    : m_network(network)
    , m_clock(clock)
    , m_apiHost(std::move(apiHost))
    , m_options(options)
{
}

QUrl HttpClient::requestUrl(const QString &baseUrl, const QString &path,
                            const QList<std::pair<QString, QString>> &query)
{
    QString joined = baseUrl;
    // One slash is dropped when both sides have one: "base/" and "/regions" give "base/regions".
    // None is added when both lack it.
    if (joined.endsWith(QLatin1Char('/')) && path.startsWith(QLatin1Char('/')))
        joined.chop(1);
    joined += path;
    QUrl url(joined);
    if (!query.isEmpty()) {
        QUrlQuery urlQuery;
        // Encoded by hand because QUrlQuery leaves a plus sign alone, and many servers read that
        // as a space; "a+b" is sent as "a%2Bb".
        for (const auto &[name, value] : query)
            urlQuery.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(name)),
                                  QString::fromUtf8(QUrl::toPercentEncoding(value)));
        url.setQuery(urlQuery);
    }
    return url;
}

QCoro::Task<ApiResponse> HttpClient::send(ApiRequest request)
{
    // Not before TLS has started: the request would not trust the extra CA.
    co_await tlsReady();
    const QUrl url = requestUrl(request.baseUrl, request.path, request.query);
    // Failures carry this form, which keeps query values such as device ids out of their text.
    const QString shownUrl = url.toString(QUrl::RemoveQuery);

    QNetworkRequest networkRequest(url);
    networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Applied after the default content type, so a header of the same name in the request replaces
    // it.
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
        networkRequest.setRawHeader(it.key(), it.value());
    if (request.ownConnection) {
        // The server is asked to close the connection after its answer, and the
        // manager drops it as soon as the request is done rather than keeping
        // it idle for the next one (Qt does not close on its own request
        // header). HTTP/2 would share one connection per host between requests.
        networkRequest.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
        networkRequest.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);
        networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    }
    const QByteArray payload
        = request.body ? QJsonDocument(*request.body).toJson(QJsonDocument::Compact) : QByteArray();

    QPointer<QNetworkReply> reply = m_network.sendCustomRequest(networkRequest, request.method, payload);
    // Runs on every way out, including the throws below. The watch is declared later and so is
    // destroyed first. Deletion is deferred because this code may be running inside one of the
    // reply's own signals.
    const auto release = qScopeGuard([reply] {
        if (reply)
            reply->deleteLater();
    });
    ReplyWatch watch(reply, m_clock, m_apiHost, m_options);
    // If the reply had already ended, done() would have been emitted before anyone listened and
    // the wait would never finish.
    if (!watch.isDone())
        co_await qCoro(&watch, &ReplyWatch::done);
    // The manager took the reply with it while we waited. This must come before the uses of the
    // reply below.
    if (!reply)
        throw RequestFailure(FailureKind::Cancelled, request.method, shownUrl);

    // Checked before the status, because an oversized answer may already carry a 200 and would
    // otherwise be returned as a success.
    switch (watch.aborted()) {
    case ReplyWatch::Abort::ConnectTimeout:
        throw RequestFailure(FailureKind::ConnectionTimeout, request.method, shownUrl);
    case ReplyWatch::Abort::ReceiveTimeout:
        throw RequestFailure(FailureKind::ReceiveTimeout, request.method, shownUrl);
    case ReplyWatch::Abort::TooLarge:
        throw RequestFailure(
            FailureKind::Other, request.method, shownUrl,
            QStringLiteral("the answer is larger than %1 bytes").arg(m_options.maxBodyBytes));
    case ReplyWatch::Abort::None:
        break;
    }
    // Tested before the general mapping, which would report a failed handshake as Other.
    if (watch.certificateRefused())
        throw RequestFailure(FailureKind::BadCertificate, request.method, shownUrl, reply->errorString());

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt also reports statuses such as 404 as network errors. Looking at the status first keeps
    // them as BadResponse, with the code and body.
    if (status.isValid()) {
        const int code = status.toInt();
        QByteArray body = reply->readAll();
        if (code >= 200 && code <= 299)
            co_return ApiResponse {code, std::move(body)};
        throw RequestFailure::badResponse(request.method, shownUrl, code, std::move(body));
    }

    UnderlyingError underlying = UnderlyingError::None;
    const FailureKind kind = kindOfNetworkError(reply->error(), underlying);
    throw RequestFailure(kind, request.method, shownUrl, reply->errorString(), underlying);
}

} // namespace talvik

#include "http_client.moc"
