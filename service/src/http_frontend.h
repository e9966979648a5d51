#pragma once

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace talvik::service {

class ApiRouter;
class FlagImages;
class Logger;

struct TlsFiles {
    QString certificateChain; // PEM: the server certificate, then any intermediates
    QString privateKey; // PEM
};

// Puts an ApiRouter on the network: HTTPS when given TLS files, plain HTTP
// otherwise. Applies the injected faults before a request's body is read,
// refuses bodies over the size limit with 413 without keeping them, and logs
// one line per request. Given flag pictures, it also serves them at
// /w<width>/<code>.png; any other path of that shape is a 404.
class HttpFrontend {
public:
    static constexpr size_t kDefaultMaxBodyBytes = 1024 * 1024;

    HttpFrontend(ApiRouter &router, Logger *logger, std::optional<TlsFiles> tls,
                 size_t maxBodyBytes = kDefaultMaxBodyBytes);
    ~HttpFrontend();

    HttpFrontend(const HttpFrontend &) = delete;
    HttpFrontend &operator=(const HttpFrontend &) = delete;

    // False when the TLS files could not be loaded; error() says why.
    bool isValid() const;
    QString error() const { return m_error; }

    // Serves these flag pictures from now on; they must outlive the frontend.
    void serveFlags(const FlagImages *flags) { m_flags = flags; }

    // Binds to host:port; port 0 picks a free one. Gives the bound port, or
    // -1 when binding failed.
    int bind(const std::string &host, int port);
    // Serves on a thread of its own until stop().
    void start();
    // Stops accepting, wakes requests held by an injected delay, and waits
    // for the serving thread.
    void stop();

    // "https://127.0.0.1:8443" (brackets around an IPv6 host).
    QString url() const;

private:
    void install();

    ApiRouter &m_router;
    Logger *m_logger;
    const FlagImages *m_flags = nullptr;
    bool m_tls;
    QString m_error;
    std::unique_ptr<httplib::Server> m_server;
    std::string m_host;
    int m_port = -1;
    std::thread m_thread;

    std::mutex m_stopMutex;
    std::condition_variable m_stopCondition;
    bool m_stopping = false;
};

} // namespace talvik::service
