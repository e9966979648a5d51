/*
 * Builds the exception that describes one failed request, including the text returned by what().
 * The text is put together once, at construction, so that reading it later allocates nothing.
 */
#include "api/request_failure.h"

namespace talvik {

RequestFailure::RequestFailure(FailureKind kind, QByteArray method, QString url, QString detail,
                               UnderlyingError underlying)
    : m_kind(kind)
    , m_method(std::move(method))
    , m_url(std::move(url))
    , m_detail(std::move(detail))
    , m_underlying(underlying)
{
    // Uses the members because the parameters have been moved from. A bad response reads "bad
    // response: GET", then the URL and "(status 503)".
    m_what = QByteArray(failureKindName(kind)) + ": " + m_method + ' ' + m_url.toUtf8();
    if (!m_detail.isEmpty())
        m_what += " (" + m_detail.toUtf8() + ')';
}

// The only place that sets a status, which is what makes hasResponse() true.
RequestFailure RequestFailure::badResponse(QByteArray method, QString url, int status, QByteArray body)
{
    RequestFailure failure(FailureKind::BadResponse, std::move(method), std::move(url),
                           QStringLiteral("status %1").arg(status));
    failure.m_status = status;
    failure.m_body = std::move(body);
    return failure;
}

const char *failureKindName(FailureKind kind)
{
    // There is no default label, so compilers can warn when a new kind lacks a name.
    switch (kind) {
    case FailureKind::ConnectionTimeout:
        return "connection time-out";
    case FailureKind::SendTimeout:
        return "send time-out";
    case FailureKind::ReceiveTimeout:
        return "receive time-out";
    case FailureKind::BadCertificate:
        return "bad certificate";
    case FailureKind::BadResponse:
        return "bad response";
    case FailureKind::Cancelled:
        return "cancelled";
    case FailureKind::ConnectionError:
        return "connection error";
    case FailureKind::Other:
        break;
    }
    return "other";
}

} // namespace talvik
