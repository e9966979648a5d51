#include "http_frontend.h"

#include "api_router.h"
#include "flag_images.h"
#include "logger.h"

#include <httplib.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace talvik::service {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Start of the request being served by this worker thread. httplib serves a
// request from the pre-routing handler to the logger on one thread.
thread_local std::optional<SteadyClock::time_point> t_requestStart;

QString openSslError()
{
    const unsigned long code = ERR_get_error();
    if (code == 0)
        return QStringLiteral("unknown TLS error");
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

std::string addressText(const sockaddr_storage &ss)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (ss.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in &>(ss).sin_addr, text, sizeof text);
    else if (ss.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 &>(ss).sin6_addr, text, sizeof text);
    return text;
}

int portOf(const sockaddr_storage &ss)
{
    if (ss.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(ss).sin_port);
    if (ss.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(ss).sin6_port);
    return -1;
}

// The socket of a plain-HTTP request. httplib does not expose it, but the
// pair of endpoints names a TCP connection uniquely, so it can be found among
// the open descriptors.
int findPlainSocket(const httplib::Request &req)
{
    rlimit limit {};
    const int maxFd = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536
                          ? static_cast<int>(limit.rlim_cur)
                          : 65536;
    for (int fd = 0; fd < maxFd; ++fd) {
        sockaddr_storage local {}, peer {};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLen) != 0
            || getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLen) != 0)
            continue;
        if (portOf(local) == req.local_port && portOf(peer) == req.remote_port
            && addressText(peer) == req.remote_addr)
            return fd;
    }
    return -1;
}

void dropConnection(const httplib::Request &req)
{
    const int fd = req.ssl ? SSL_get_fd(req.ssl) : findPlainSocket(req);
    if (fd < 0)
        return;
    // A zero linger turns the eventual close into a reset; shutting down now
    // makes every later write of httplib fail, so no answer leaves.
    linger lingerOption {1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &lingerOption, sizeof lingerOption);
    shutdown(fd, SHUT_RDWR);
}

std::string compactJson(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

ApiRequest toApiRequest(const httplib::Request &req)
{
    ApiRequest out;
    // HEAD is answered like GET; httplib leaves the body out.
    out.method = req.method == "HEAD" ? std::string("GET") : req.method;
    out.path = req.path;
    for (const auto &[name, value] : req.headers) {
        std::string lower = name;
        for (char &c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out.headers.emplace(lower, value);
    }
    for (const auto &[name, value] : req.params)
        out.query.emplace(name, value);
    out.body = req.body;
    out.remoteAddr = req.remote_addr;
    return out;
}

} // namespace

HttpFrontend::HttpFrontend(ApiRouter &router, Logger *logger, std::optional<TlsFiles> tls,
                           size_t maxBodyBytes)
    : m_router(router)
    , m_logger(logger)
    , m_tls(tls.has_value())
{
    if (tls) {
        const std::string chain = tls->certificateChain.toStdString();
        const std::string key = tls->privateKey.toStdString();
        m_server = std::make_unique<httplib::SSLServer>([&](SSL_CTX &ctx) {
            ERR_clear_error();
            if (SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION) != 1
                || SSL_CTX_use_certificate_chain_file(&ctx, chain.c_str()) != 1
                || SSL_CTX_use_PrivateKey_file(&ctx, key.c_str(), SSL_FILETYPE_PEM) != 1
                || SSL_CTX_check_private_key(&ctx) != 1) {
                m_error = openSslError();
                return false;
            }
            return true;
        });
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    m_server->set_payload_max_length(maxBodyBytes);
    // Small JSON answers: without TCP_NODELAY each one waits for the peer's
    // delayed acknowledgement (tens of milliseconds).
    m_server->set_tcp_nodelay(true);
    // One worker per kept-alive connection a busy client pool holds open;
    // fewer would leave connections queued behind idle keep-alives.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(64); };
    install();
}

HttpFrontend::~HttpFrontend()
{
    stop();
}

bool HttpFrontend::isValid() const
{
    return m_server->is_valid();
}

void HttpFrontend::install()
{
    m_server->set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        t_requestStart = SteadyClock::now();
        // Runs before the body is read, so an injected fault also hits
        // requests whose body is never looked at.
        const auto fault
            = m_router.takeFault(QString::fromStdString(req.method == "HEAD" ? "GET" : req.method),
                                 QString::fromStdString(req.path));
        if (!fault)
            return httplib::Server::HandlerResponse::Unhandled;
        if (fault->delay.count() > 0) {
            std::unique_lock lock(m_stopMutex);
            m_stopCondition.wait_for(lock, fault->delay, [this] { return m_stopping; });
        }
        if (fault->drop) {
            dropConnection(req);
            res.status = 499;
            return httplib::Server::HandlerResponse::Handled;
        }
        if (fault->status) {
            res.status = *fault->status;
            const QJsonObject body
                = !fault->body.isEmpty()
                      ? fault->body
                      : QJsonObject {{QStringLiteral("error_code"), QStringLiteral("fault_injected")},
                                     {QStringLiteral("error"), QStringLiteral("Injected fault")}};
            res.set_content(compactJson(body), "application/json");
            // The request's body was never read: the connection cannot carry
            // another request, so it ends with this answer.
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    const auto dispatch = [this](const httplib::Request &req, httplib::Response &res) {
        const ApiResponse answer = m_router.handle(toApiRequest(req));
        res.status = answer.status;
        for (const auto &[name, value] : answer.headers)
            res.set_header(name, value);
        res.set_content(answer.bodyText(), "application/json");
    };
    // Flags never change while the service runs, so clients may keep them
    // for a day.
    m_server->Get(R"(/w[0-9]+/.*)", [this, dispatch](const httplib::Request &req, httplib::Response &res) {
        const QByteArray *png = m_flags ? m_flags->find(req.path) : nullptr;
        if (!png)
            return dispatch(req, res); // the API's own 404
        res.set_header("Cache-Control", "public, max-age=86400");
        res.set_content(png->constData(), static_cast<size_t>(png->size()), "image/png");
    });
    m_server->Get(".*", dispatch);
    m_server->Post(".*", dispatch);
    m_server->Put(".*", dispatch);
    m_server->Patch(".*", dispatch);
    m_server->Delete(".*", dispatch);

    // Answers that httplib makes itself (413 for an oversized body, 400 for
    // a malformed request) get the same JSON error shape as the API's own.
    m_server->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &res) {
            if (!res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            const char *code = res.status == 413   ? "payload_too_large"
                               : res.status == 404 ? "not_found"
                                                   : "invalid_request";
            const char *text = res.status == 413   ? "Request too large"
                               : res.status == 404 ? "Not found"
                                                   : "Invalid request";
            res.set_content(compactJson({{QStringLiteral("error_code"), QLatin1String(code)},
                                         {QStringLiteral("error"), QLatin1String(text)}}),
                            "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }));

    m_server->set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        res.status = 500;
        res.set_content(R"({"error_code":"internal_error","error":"Server error. Try again later"})",
                        "application/json");
    });

    m_server->set_logger([this](const httplib::Request &req, const httplib::Response &res) {
        if (!m_logger)
            return;
        QString duration = QStringLiteral("-");
        if (t_requestStart) {
            const auto us
                = std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - *t_requestStart);
            duration
                = QString::number(static_cast<double>(us.count()) / 1000.0, 'f', 1) + QStringLiteral("ms");
        }
        t_requestStart.reset();
        // Only the path: queries, headers and bodies may carry tokens, codes
        // or keys.
        m_logger->info(QStringLiteral("%1 %2 %3 %4")
                           .arg(QString::fromStdString(req.method), QString::fromStdString(req.path))
                           .arg(res.status)
                           .arg(duration));
    });
}

int HttpFrontend::bind(const std::string &host, int port)
{
    m_host = host;
    if (port == 0) {
        m_port = m_server->bind_to_any_port(host);
    } else {
        m_port = m_server->bind_to_port(host, port) ? port : -1;
    }
    return m_port;
}

void HttpFrontend::start()
{
    // A client that goes away mid-answer must not kill the service.
    std::signal(SIGPIPE, SIG_IGN);
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = false;
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() can only interrupt a server that is already running, so do not
    // hand control back before it is.
    const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
    while (!m_server->is_running() && SteadyClock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpFrontend::stop()
{
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopCondition.notify_all();
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString HttpFrontend::url() const
{
    const QString host = QString::fromStdString(m_host);
    const QString shown = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return (m_tls ? QStringLiteral("https://") : QStringLiteral("http://")) + shown + QLatin1Char(':')
           + QString::number(m_port);
}

} // namespace talvik::service
