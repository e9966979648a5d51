#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace talvik {

// The kinds of request failure; every failure of the networking layer is
// sorted into one of them.
enum class FailureKind {
    ConnectionTimeout, // no connection within the connect time-out
    SendTimeout, // sending took too long (no send time-out is set today)
    ReceiveTimeout, // the answer did not arrive within the receive time-out
    BadCertificate, // the server's certificate was refused
    BadResponse, // an answer with a status outside 200–299; carries it
    Cancelled, // cancelled by the caller
    ConnectionError, // no connection was made, or it broke
    Other, // anything else
};

// What lies under an Other failure, when the networking layer says.
enum class UnderlyingError { None, Socket, TlsHandshake };

// One failed request. A failure that carries an answer has a status and the
// answer's body.
class RequestFailure : public std::exception {
public:
    RequestFailure(FailureKind kind, QByteArray method, QString url, QString detail = {},
                   UnderlyingError underlying = UnderlyingError::None);
    static RequestFailure badResponse(QByteArray method, QString url, int status, QByteArray body);

    FailureKind kind() const { return m_kind; }
    bool hasResponse() const { return m_status.has_value(); }
    std::optional<int> status() const { return m_status; }
    const QByteArray &body() const { return m_body; }
    const QByteArray &method() const { return m_method; }
    const QString &url() const { return m_url; }
    // The networking layer's own description (never holds request headers).
    const QString &detail() const { return m_detail; }
    UnderlyingError underlying() const { return m_underlying; }
    // A 401 whose token refresh could not be made (no answer, a server
    // error): the session was not refused, only not renewed for now.
    bool refreshUnavailable() const { return m_refreshUnavailable; }
    RequestFailure withRefreshUnavailable() const
    {
        RequestFailure copy = *this;
        copy.m_refreshUnavailable = true;
        return copy;
    }

    const char *what() const noexcept override { return m_what.constData(); }

private:
    FailureKind m_kind;
    QByteArray m_method;
    QString m_url;
    QString m_detail;
    UnderlyingError m_underlying;
    std::optional<int> m_status;
    QByteArray m_body;
    QByteArray m_what;
    bool m_refreshUnavailable = false;
};

const char *failureKindName(FailureKind kind);

} // namespace talvik
