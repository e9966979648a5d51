// The service on real sockets over TLS, with the certificates that
// scripts/dev-certs makes.

#include "flag_images.h"
#include "http_frontend.h"
#include "logger.h"
#include "service_harness.h"

#include <httplib.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this variable for the program to declare. ServiceProcess passes it to posix_spawn
// so the child gets the test's own environment.
extern char **environ;

using namespace talvik::service;
using namespace talvik::service::testing;

namespace {

QString certFile(const char *name)
{
    // filePath only joins the names; whether the file exists first shows when a server or client
    // tries to load it.
    return QDir(TALVIK_SERVICE_CERT_DIR).filePath(QString::fromLatin1(name));
}

// A client that trusts only the development CA and checks the server's name.
std::unique_ptr<httplib::SSLClient> trustingClient(int port)
{
    // The client connects by address, so the name check needs a certificate that covers 127.0.0.1.
    // No connection is made until the first request.
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    client->set_ca_cert_path(certFile("ca.crt").toStdString());
    client->enable_server_certificate_verification(true);
    // Both limits are in seconds. They turn a server that hangs into a failed result instead of a
    // test that never ends.
    client->set_connection_timeout(5);
    client->set_read_timeout(5);
    return client;
}

QJsonObject json(const httplib::Result &r)
{
    // A failed request, or a body that is not a JSON object, gives an empty object. Lookups on it
    // then yield empty strings, so the caller's expectation fails and nothing is dereferenced.
    return r ? QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object() : QJsonObject();
}

std::string text(const QJsonObject &o)
{
    return QJsonDocument(o).toJson().toStdString();
}

// Runs the harness's router behind a TLS listener on a free local port. The harness stays
// reachable, so a test can read delivered codes or move the clock while it talks to the server
// through a socket.
class TlsServer {
public:
    // The name picks a matching pair, for example "expired" gives expired.crt and expired.key. The
    // order in the body matters: the TLS files are checked, then bind() with port 0 lets the
    // system choose a port and returns it, and only then does start() begin serving.
    explicit TlsServer(const char *certName = "server")
        : frontend(harness.router.operator*(), nullptr,
                   TlsFiles {certFile((std::string(certName) + ".crt").c_str()),
                             certFile((std::string(certName) + ".key").c_str())})
    {
        EXPECT_TRUE(frontend.isValid()) << frontend.error().toStdString();
        port = frontend.bind("127.0.0.1", 0);
        EXPECT_GT(port, 0);
        frontend.start();
    }

    // Declared before frontend because frontend is built from harness.router. Destruction runs the
    // other way, so the listener goes away before the router it uses.
    ServiceHarness harness;
    HttpFrontend frontend;
    int port = -1;
};

TEST(TlsService, SignInCredentialsAndTokenRefreshOverHttps)
{
    TlsServer server;
    auto client = trustingClient(server.port);

    auto r
        = client->Post("/v1/auth/email/request", text({{"email", "Alice@Example.test"}}), "application/json");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    ASSERT_EQ(r->status, 200) << r->body;
    const QString code = server.harness.mailbox.latest["alice@example.test"];

    const QString key = newDeviceKey();
    r = client->Post(
        "/v1/auth/email/verify",
        text(
            {{"email", "alice@example.test"},
             {"code", code},
             {"device", QJsonObject {{"name", "WINDOWS Device"}, {"platform", "windows"}, {"pubkey", key}}}}),
        "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    const QJsonObject signedIn = json(r);
    const std::string access = signedIn.value("access_token").toString().toStdString();
    const std::string refresh = signedIn.value("refresh_token").toString().toStdString();
    const std::string device = signedIn.value("device_id").toString().toStdString();

    httplib::Headers auth {{"Authorization", "Bearer " + access}};
    // Region "de" has de-1 and de-2 online and de-3 offline in the sample configuration. With de-1
    // excluded, de-2 is the only possible answer.
    r = client->Get(
        ("/v1/credentials?device_id=" + device + "&region=de&protocol=amneziawg&exclude_node_id=de-1")
            .c_str(),
        auth);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(json(r).value("node_id").toString(), "de-2");

    // Past the access token's lifetime the same request is refused, and the
    // refresh token buys a new pair.
    server.harness.clock.advance(std::chrono::seconds(600));
    // Access tokens last 600 seconds in the sample configuration and the clock moved by exactly
    // 600, so the end of the lifetime already counts as expired. The refresh token has 3600
    // seconds and is still good.
    r = client->Get("/v1/regions", auth);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 401);
    EXPECT_EQ(r->get_header_value("WWW-Authenticate"), "Bearer");

    // The refresh token travels in a header of its own, with an empty body and no Authorization
    // header.
    r = client->Post("/v1/auth/refresh", httplib::Headers {{"X-Refresh-Token", refresh}}, "",
                     "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    // Replaces the expired bearer token; the same request that got 401 must now get 200.
    auth = {{"Authorization", "Bearer " + json(r).value("access_token").toString().toStdString()}};
    r = client->Get("/v1/regions", auth);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
}

TEST(TlsService, TestCertificatesAreRefusedByAVerifyingClient)
{
    for (const char *name : {"expired", "wrong-name"}) {
        TlsServer server(name);
        auto client = trustingClient(server.port);
        const auto r = client->Get("/health");
        EXPECT_FALSE(r) << name;
        // The exact error matters: a server that was not running would also give no result, but
        // with a different error.
        EXPECT_EQ(r.error(), httplib::Error::SSLServerVerification) << name;
    }
    // The same server certificate passes, so the refusals above are about the
    // certificates and not about the client's set-up.
    TlsServer good;
    // The temporary client lives until the end of this statement, and the result is a value of its
    // own, so it can be read afterwards.
    const auto r = trustingClient(good.port)->Get("/health");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
}

TEST(TlsService, OversizedBodyIsRefusedWith413)
{
    TlsServer server;
    auto client = trustingClient(server.port);
    // One byte over the limit, the smallest body that must be refused.
    const std::string body(HttpFrontend::kDefaultMaxBodyBytes + 1, 'x');
    auto r = client->Post("/v1/auth/email/request", body, "application/json");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 413);
    EXPECT_EQ(json(r).value("error_code").toString(), "payload_too_large");
    // No delivery shows that the request was turned away before the sign-in code was produced.
    EXPECT_EQ(server.harness.mailbox.deliveries, 0);

    // Bodies up to the limit are read as usual.
    QByteArray padded = QJsonDocument(QJsonObject {{"email", "a@b.test"}}).toJson(QJsonDocument::Compact);
    // Trailing spaces are legal JSON whitespace, so the body still parses. Adding the limit minus
    // the current size makes it exactly as long as the limit, which must still be accepted.
    padded.append(QByteArray(int(HttpFrontend::kDefaultMaxBodyBytes) - padded.size(), ' '));
    r = client->Post("/v1/auth/email/request", padded.toStdString(), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
}

TEST(TlsService, FaultsSwitchedThroughTheAdminEndpoint)
{
    TlsServer server;
    auto client = trustingClient(server.port);
    // Returns the whole result so that each caller can judge the status. The token is a parameter
    // because the first call tests a wrong one.
    const auto addFault = [&](const QJsonObject &rule, const std::string &token) {
        return client->Post("/admin/faults", httplib::Headers {{"X-Admin-Token", token}}, text(rule),
                            "application/json");
    };

    auto r = addFault({{"path", "/v1/version"}, {"status", 503}}, "wrong");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403);
    // Still 200, so the rule sent with the wrong token was not put into effect.
    EXPECT_EQ(client->Get("/v1/version?platform=windows")->status, 200);

    // A forced status, once.
    ASSERT_EQ(addFault({{"path", "/v1/version"},
                        {"status", 503},
                        {"times", 1},
                        {"body", QJsonObject {{"error", "maintenance"}}}},
                       "admin-secret")
                  ->status,
              200);
    r = client->Get("/v1/version?platform=windows");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 503);
    EXPECT_EQ(json(r).value("error").toString(), "maintenance");
    // The rule had "times" set to 1 and the request above used it up, so the second one is
    // answered normally.
    EXPECT_EQ(client->Get("/v1/version?platform=windows")->status, 200);

    // A dropped connection: no answer at all.
    ASSERT_EQ(addFault({{"path", "/v1/endpoints"}, {"drop", true}}, "admin-secret")->status, 200);
    auto fresh = trustingClient(server.port);
    r = fresh->Get("/v1/endpoints");
    EXPECT_FALSE(r);
    // Rules out a refused certificate as the reason for the missing answer.
    EXPECT_NE(r.error(), httplib::Error::SSLServerVerification);

    // A delay longer than the client is willing to wait.
    ASSERT_EQ(addFault({{"path", "/health"}, {"delay_ms", 5000}}, "admin-secret")->status, 200);
    auto impatient = trustingClient(server.port);
    // Zero seconds plus 300,000 microseconds, so the client gives up after 0.3 seconds, well
    // before the 5000 ms delay ends.
    impatient->set_read_timeout(0, 300'000);
    r = impatient->Get("/health");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error(), httplib::Error::Read);

    // Clearing the faults restores normal service (and stop() does not wait
    // for the delay above to run out).
    ASSERT_EQ(client->Delete("/admin/faults", httplib::Headers {{"X-Admin-Token", "admin-secret"}})->status,
              200);
    auto after = trustingClient(server.port);
    // The drop rule for this path was added without a "times" count, so an answer here shows that
    // the deletion took effect.
    EXPECT_EQ(after->Get("/v1/endpoints")->status, 200);
}

// Starts the real executable, as scripts and client tests do.
class ServiceProcess {
public:
    // Connects the child's standard output to a pipe that firstLine() reads. If the pipe or the
    // spawn fails, m_pid stays or becomes -1 and the object can still be destroyed.
    ServiceProcess(const QStringList &arguments)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        std::vector<std::string> args {TALVIK_SERVICE_BINARY};
        for (const QString &a : arguments)
            args.push_back(a.toStdString());
        // argv points into the strings of args, so it is filled only after args is complete; a
        // later push_back could move the strings and leave the pointers dangling.
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        // posix_spawn finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These actions run in the child in the order they were added: the write end becomes
        // standard output, then the read end is closed.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its copy of the write end. While it is open, the pipe never
        // reports its end, and firstLine() would block forever after a child that exits without
        // printing.
        close(fds[1]);
        // The stream takes over the descriptor, so the fclose in the destructor closes both.
        m_out = fdopen(fds[0], "r");
    }
    ~ServiceProcess()
    {
        // Covers a test that leaves early through a failed ASSERT. After stop() m_pid is -1 and
        // nothing is signalled. waitpid also keeps the ended child from staying behind as a
        // zombie.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out)
            fclose(m_out);
    }
    // The first line of standard output (blocks until it comes or the process ends).
    std::string firstLine()
    {
        // fgets keeps the newline, so the text returned includes it. End of output without any
        // text gives an empty string.
        char line[512];
        if (!m_out || !fgets(line, sizeof line, m_out))
            return {};
        return std::string(line);
    }
    // Asks the process to end and waits for it. The result is the raw wait status, to be read with
    // WIFEXITED and WEXITSTATUS, not an exit code.
    int stop()
    {
        int status = -1;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, &status, 0);
        // The pid has been collected and the system may give it to another process, so the
        // destructor must not signal it.
        m_pid = -1;
        return status;
    }

private:
    pid_t m_pid = -1;
    FILE *m_out = nullptr;
};

TEST(ServiceBinary, ListensOnAFreePortAndMailsCodesToTheMailbox)
{
    QTemporaryDir dir;
    ServiceProcess service({"--config", TALVIK_SERVICE_DEV_CONFIG, "--listen", "127.0.0.1:0", "--cert",
                            certFile("server.crt"), "--key", certFile("server.key"), "--mailbox",
                            dir.filePath("mail"), "--quiet"});
    // The service is ready once it announces its address, so waiting for this line replaces any
    // sleep or retry. The line also tells which port was chosen for port 0.
    const std::string line = service.firstLine();
    const std::string prefix = "listening on https://127.0.0.1:";
    // Searching backwards from position 0 can match only at the start, which makes this a "starts
    // with" test.
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const int port = std::stoi(line.substr(prefix.size()));
    ASSERT_GT(port, 0);

    auto client = trustingClient(port);
    auto r
        = client->Post("/v1/auth/email/request", text({{"email", "carol@example.test"}}), "application/json");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    ASSERT_EQ(r->status, 200);

    // The mailbox names each file by the SHA-256 of the lower-case address, in hex; this address
    // is lower-case already.
    const QByteArray name = QCryptographicHash::hash("carol@example.test", QCryptographicHash::Sha256).toHex();
    QFile mail(dir.filePath("mail/" + QString::fromLatin1(name) + ".txt"));
    ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
    const QString message = QString::fromUtf8(mail.readAll());
    EXPECT_EQ(mail.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    const qsizetype at = message.indexOf("Code: ");
    ASSERT_GE(at, 0) << message.toStdString();
    // "Code: " is six characters long, so the code starts at + 6; it is six characters itself.
    const QString code = message.mid(at + 6, 6);

    // No device is sent here; signing in works without one.
    r = client->Post("/v1/auth/email/verify", text({{"email", "carol@example.test"}, {"code", code}}),
                     "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(client->Get("/health")->status, 200);

    client.reset();
    const int status = service.stop();
    // SIGTERM must lead to an orderly exit with code 0. Death by the signal itself would make
    // WIFEXITED false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ServiceBinary, RefusesToStartWithABadConfiguration)
{
    QTemporaryDir dir;
    QFile bad(dir.filePath("bad.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"regions": [{"slug": 1}]})");
    // Closing writes out the buffered text, so the child finds the complete file.
    bad.close();
    ServiceProcess service({"--config", bad.fileName(), "--listen", "127.0.0.1:0", "--cert",
                            certFile("server.crt"), "--key", certFile("server.key"), "--mailbox",
                            dir.filePath("mail")});
    // The call returns when the pipe ends, so an empty line means the process finished without
    // ever announcing an address.
    EXPECT_EQ(service.firstLine(), "");
    const int status = service.stop();
    // The process ended by itself before stop() signalled it, and its status is kept until waitpid
    // collects it, so this is its own exit code.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
}

// Flags are rendered at build time and served by the binary on its HTTPS
// listener; nothing but an exact flag path is answered with a picture.
TEST(ServiceBinary, ServesTheRenderedFlagsAndNothingElseUnderTheirPaths)
{
    QTemporaryDir dir;
    ServiceProcess service({"--config", TALVIK_SERVICE_DEV_CONFIG, "--listen", "127.0.0.1:0", "--cert",
                            certFile("server.crt"), "--key", certFile("server.key"), "--mailbox",
                            dir.filePath("mail"), "--flags", TALVIK_FLAG_IMAGES_DIR, "--quiet"});
    const std::string line = service.firstLine();
    const std::string prefix = "listening on https://127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    auto client = trustingClient(std::stoi(line.substr(prefix.size())));

    // Black over red over gold, top to bottom, at both sizes.
    for (const int width : {40, 160}) {
        const std::string path = "/w" + std::to_string(width) + "/de.png";
        const auto r = client->Get(path);
        ASSERT_TRUE(r) << httplib::to_string(r.error());
        ASSERT_EQ(r->status, 200) << path;
        EXPECT_EQ(r->get_header_value("Content-Type"), "image/png");
        EXPECT_NE(r->get_header_value("Cache-Control").find("max-age="), std::string::npos);
        const QImage image = QImage::fromData(QByteArray::fromStdString(r->body), "PNG");
        // Pictures are four to three: 40 by 30 and 160 by 120.
        ASSERT_EQ(image.size(), QSize(width, width * 3 / 4)) << path;
        const int x = width / 2;
        // The samples lie well inside each band. At height 30 the bands are 10 rows each and rows
        // 1, 15 and 28 are read.
        EXPECT_EQ(image.pixelColor(x, 1).name(), "#000001") << path;
        EXPECT_EQ(image.pixelColor(x, image.height() / 2).name(), "#ff0000") << path;
        EXPECT_EQ(image.pixelColor(x, image.height() - 2).name(), "#ffcc00") << path;
    }

    // "xx" is the SVG set's picture for an unknown country, left out of it.
    for (const char *path :
         {"/w40/zz.png", "/w40/xx.png", "/w40/DE.png", "/w40/deu.png", "/w80/de.png", "/w40/de.svg",
          "/w40/de", "/w40/../../../etc/passwd", "/w40/..%2f..%2f..%2fetc%2fpasswd", "/w40/%2e%2e/w40/de.png",
          "/w40/de.png%00.txt", "/w160/de.png/x"}) {
        // The paths cover an unknown country, wrong case, wrong length, an unoffered width, other
        // endings, climbing out of the folder both plain and percent-encoded, an encoded NUL and a
        // trailing segment.
        const auto r = client->Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 404) << path;
        EXPECT_EQ(json(r).value("error_code").toString(), "not_found") << path;
    }
}

// Every flag of the SVG set came out of the build at both widths (a flag the
// renderer could not draw would be missing).
TEST(FlagPictures, EveryFlagOfTheSetIsRenderedAtBothWidths)
{
    QString error;
    const auto flags = FlagImages::load(TALVIK_FLAG_IMAGES_DIR, &error);
    ASSERT_TRUE(flags) << error.toStdString();
    // The pattern takes only names of two characters before ".svg", such as de.svg; longer names
    // are not counted.
    const QStringList svgs = QDir(TALVIK_FLAG_SVG_DIR).entryList({"??.svg"}, QDir::Files);
    // With an empty list the loop would check nothing and the test would pass without meaning.
    ASSERT_FALSE(svgs.isEmpty());
    for (const QString &svg : svgs) {
        for (const char *width : {"40", "160"}) {
            // chopped(4) removes ".svg", so de.svg becomes /w40/de.png and /w160/de.png.
            const std::string path = QStringLiteral("/w%1/%2.png").arg(width, svg.chopped(4)).toStdString();
            EXPECT_TRUE(flags->find(path)) << path;
        }
    }
    // Together with the loop this shows there are no pictures beyond the two for each flag.
    EXPECT_EQ(flags->size(), 2u * static_cast<size_t>(svgs.size()));

    // The stars of the United States are placed by an SVG marker, which Qt's
    // renderer alone would leave out: a star's middle is white, the gap to
    // the next star blue.
    const QByteArray *us = flags->find("/w160/us.png");
    ASSERT_TRUE(us);
    const QImage image = QImage::fromData(*us, "PNG");
    // A lightness limit rather than an exact colour leaves room for smoothed edges on a star only
    // a few pixels wide.
    EXPECT_GT(image.pixelColor(22, 6).lightness(), 200);
    EXPECT_EQ(image.pixelColor(30, 6).name(), "#192f5d");
}

} // namespace
