// The self-update: the trust rule, the download into a private directory,
// the published checksum, and the installation flow around it.

#include "vpn_test_fixture.h"

#include "app/installer_download.h"
#include "app/update_service.h"
#include "app/update_source.h"
#include "l10n/l10n.h"
#include "loopback_http.h"
#include "platform/fake/fixed_system_info.h"
#include "platform/fake/recording_process_runner.h"
#include "platform/linux/package_installer.h"
#include "platform/windows/setup_installer.h"
#include "wait_for.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

using namespace talvik;
using namespace talvik::test;

namespace {

// Tests the self-update from the inside out: which addresses are accepted, which command starts
// the installer, how a file is fetched, and how UpdateService joins these steps. The download
// tests fetch over HTTP from a local server into a temporary directory. The Install tests hand the
// service a scripted download, the fixture's clock and a recording process runner, so an
// installation runs to its end without a real installer or a real exit. Their outcome is read from
// lists the fixture fills, and time passes when a test calls advance().
const QString kDomain = QStringLiteral("example.com");
const QString kPowerShell = QStringLiteral("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");

// Serves one file over plain HTTP in two parts a moment apart, with or without
// announcing its length; or answers with another status (and a Location).
class InstallerServer : public QTcpServer {
public:
    // Port 0 lets the system pick a free port, which is why url() asks for it after listen(). The
    // default body is 262144 equal bytes, sent as two parts of 131072.
    explicit InstallerServer(QByteArray body = QByteArray(256 * 1024, 'i'))
        : body(std::move(body))
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/files/setup").arg(serverPort())); }

    QByteArray body;
    bool announceLength = true;
    int status = 200;
    QByteArray location;
    int requests = 0;

private:
    void answer(QTcpSocket *socket)
    {
        // A request head can arrive in pieces, so bytes are gathered until the blank line that
        // ends it. One buffer serves the whole server, so a test has to send its requests one
        // after the other.
        m_request += socket->readAll();
        if (!m_request.contains("\r\n\r\n"))
            return;
        m_request.clear();
        ++requests;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nConnection: close\r\n";
        if (!location.isEmpty())
            head += "Location: " + location + "\r\n";
        // Without this header the client learns that the body is complete only from the closed
        // connection, which is why the head announces Connection: close in either case.
        if (announceLength)
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        // The first half leaves at once and the rest 30 ms later, so the client sees a state with
        // only part of the file. For an empty body both halves are empty and only the head is
        // sent.
        socket->write(head + "\r\n" + body.left(body.size() / 2));
        socket->flush();
        const QByteArray rest = body.mid(body.size() / 2);
        // With the socket as context the timer is dropped if the socket dies first.
        // disconnectFromHost() closes only after the written bytes are sent, so the second half is
        // not cut off.
        QTimer::singleShot(30, socket, [socket, rest] {
            socket->write(rest);
            socket->disconnectFromHost();
        });
    }

    QByteArray m_request;
};

// Sets the language for one scope, also when an ASSERT leaves the test early. The destructor goes
// back to English, not to the language before, so nested guards would not restore each other.
struct LanguageGuard {
    explicit LanguageGuard(AppLanguage language) { detail::setCurrentLanguage(language); }
    ~LanguageGuard() { detail::setCurrentLanguage(AppLanguage::English); }
};

} // namespace

TEST(UpdateSource, OnlyHttpsFromTheDomainOrItsSubdomainsIsTrusted)
{
    struct Case {
        const char *address;
        bool trusted;
    };
    // The host has to be the domain itself or end with a dot and the domain. A bare suffix test
    // would accept badexample.com, a prefix test example.com.evil.net, and a search in the whole
    // address would accept the domain in a path or before an @. QUrl lowers the case of the host.
    const Case cases[] = {
        {"https://example.com/files/Talvik-Setup.exe", true},
        {"https://downloads.example.com/x.exe", true},
        {"https://a.b.example.com/x.exe", true}, // depth 2
        {"https://EXAMPLE.com/x.exe", true},
        {"http://example.com/x.exe", false},
        {"ftp://example.com/x.exe", false},
        {"https://example.com.evil.net/x.exe", false},
        {"https://badexample.com/x.exe", false},
        {"https://example.com@evil.net/x.exe", false}, // user info, host evil.net
        {"https://evil.net/example.com", false},
        {"not an address", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isTrustedUpdateSource(QUrl(QString::fromLatin1(c.address)), kDomain), c.trusted)
            << c.address;
    EXPECT_FALSE(isTrustedUpdateSource(QUrl(QStringLiteral("https://example.com/")), QString()));
}

TEST(UpdateSource, DirectAddressOrTheSiteFileOfThePlatform)
{
    const SetupInstaller windows {kPowerShell};
    const PackageInstaller linux;
    // The three differ only in the direct address: one given, one present but empty, one absent.
    // The last two have to lead to the same fallback, the domain's /files/ folder with the file
    // name that belongs to the given installer.
    const VersionInfo direct(QStringLiteral("2.0.0"), QStringLiteral("https://cdn.example.com/s.exe"), false);
    const VersionInfo empty(QStringLiteral("2.0.0"), QString(), false);
    const VersionInfo absent(QStringLiteral("2.0.0"), std::nullopt, false);
    EXPECT_EQ(installerAddress(direct, kDomain, windows),
              QUrl(QStringLiteral("https://cdn.example.com/s.exe")));
    EXPECT_EQ(installerAddress(empty, kDomain, windows),
              QUrl(QStringLiteral("https://example.com/files/Talvik-Setup.exe")));
    EXPECT_EQ(installerAddress(absent, kDomain, linux),
              QUrl(QStringLiteral("https://example.com/files/talvik.deb")));
}

TEST(InstallerCommands, PowerShellGetsTheSingleQuotedPathAndApt)
{
    const SetupInstaller windows {kPowerShell};
    const QString path = windows.localPath(QStringLiteral("C:\\Users\\O'Brien\\AppData\\Local\\Temp"));
    EXPECT_EQ(path, QStringLiteral("C:\\Users\\O'Brien\\AppData\\Local\\Temp\\Talvik-Setup.exe"));
    // In a single-quoted PowerShell string a quote is written twice and nothing else in the path
    // is expanded. Left single, the quote would end the string in the middle of the path.
    EXPECT_EQ(windows.command(path),
              (InstallerCommand {
                  kPowerShell,
                  {QStringLiteral("-WindowStyle"), QStringLiteral("Hidden"), QStringLiteral("-Command"),
                   QStringLiteral("Start-Process -FilePath "
                                  "'C:\\Users\\O''Brien\\AppData\\Local\\Temp\\Talvik-Setup.exe' "
                                  "-ArgumentList '/S' -Verb RunAs -Wait")}}));

    const PackageInstaller linux;
    // The path is an argument of its own with no shell in between, so its quote stays single.
    // Doubling it here would name another file.
    EXPECT_EQ(linux.command(linux.localPath(QStringLiteral("/tmp/o'b"))),
              (InstallerCommand {QStringLiteral("pkexec"),
                                 {QStringLiteral("apt-get"), QStringLiteral("install"), QStringLiteral("-y"),
                                  QStringLiteral("/tmp/o'b/talvik.deb")}}));
}

class InstallerDownload : public ::testing::Test {
protected:
    // Failure descriptions are compared as English text, so the language is set here and not
    // inherited from whichever test ran before.
    void SetUp() override { detail::setCurrentLanguage(AppLanguage::English); }

    // Runs the download; gives the failure's description, empty on success.
    QString download(const QUrl &address, const QString &path, bool allowRedirects = false)
    {
        // The second hook is the redirect rule. It gives one fixed answer for any address, so
        // these tests show that the rule is asked and obeyed, apart from what the domain rule
        // says.
        DownloadHooks hooks {[this](double value) { progress.append(value); },
                             [allowRedirects](const QUrl &) { return allowRedirects; }};
        try {
            // An exception from the task comes out of waitFor(). Only an UpdateFailure becomes a
            // result; any other type leaves the helper and fails the test.
            talvik::waitFor(downloadToFile(networkOwner, address, path, hooks));
        } catch (const UpdateFailure &failure) {
            return failure.description();
        }
        return {};
    }

    QByteArray fileContent() const
    {
        QFile file(target);
        // The marker tells a file that could not be opened from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QObject networkOwner;
    QTemporaryDir dir;
    // Initialised from dir, so it has to stay declared after it.
    QString target = dir.filePath(QStringLiteral("Talvik-Setup.exe"));
    QList<double> progress;
};

TEST_F(InstallerDownload, WritesTheFileAndReportsProgressWhenTheLengthIsKnown)
{
    InstallerServer server;
    EXPECT_EQ(download(server.url(), target), QString());
    EXPECT_EQ(fileContent(), server.body);
    // The server's pause gives at least two reads. The first half is 131072 of 262144 bytes, so a
    // value reported before the rest arrives is at most 0.5, and the last read brings 1.0. This is
    // an ASSERT because first() and last() need a list that is not empty.
    ASSERT_GE(progress.size(), 2);
    EXPECT_GT(progress.first(), 0.0);
    EXPECT_LT(progress.first(), 1.0);
    EXPECT_EQ(progress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(InstallerDownload, WithoutALengthNoProgressIsReported)
{
    InstallerServer server;
    server.announceLength = false;
    EXPECT_EQ(download(server.url(), target), QString());
    EXPECT_EQ(fileContent(), server.body);
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(InstallerDownload, RedirectsAreFollowedOnlyWhenTheRuleAllowsThem)
{
    InstallerServer file;
    InstallerServer redirect {QByteArray()};
    redirect.status = 302;
    redirect.location = file.url().toEncoded();

    // The description names only the scheme and host of the refused address; port and path are
    // left off.
    EXPECT_EQ(download(redirect.url(), target), QStringLiteral("untrusted update source: http://127.0.0.1"));
    EXPECT_EQ(file.requests, 0);

    // The same target works here because the refused attempt left no file behind: a path that
    // already exists is turned down, as the last test of this fixture shows.
    EXPECT_EQ(download(redirect.url(), target, true), QString());
    EXPECT_EQ(fileContent(), file.body);
}

TEST_F(InstallerDownload, FailuresCarryTheirDescription)
{
    InstallerServer missing(QByteArray("<html>not found</html>"));
    missing.status = 404;
    EXPECT_EQ(download(missing.url(), target), QStringLiteral("could not download the update"));

    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort()));
    EXPECT_EQ(download(refused, target), QStringLiteral("could not download the update"));

    InstallerServer server;
    // The folder does not exist, so the file cannot be created. That has to show before a request
    // is sent: the server below counts none.
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/Talvik-Setup.exe"));
    EXPECT_EQ(download(server.url(), unwritable),
              QStringLiteral("could not save the update to ") + unwritable);
    EXPECT_EQ(server.requests, 0);
}

// Whatever is already at the path, a file or a link someone planted there,
// is neither replaced nor written through.
TEST_F(InstallerDownload, NeverWritesThroughSomethingAlreadyAtThePath)
{
    const QString victim = dir.filePath(QStringLiteral("victim"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    const QString planted = dir.filePath(QStringLiteral("planted"));
    {
        QFile file(planted);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(victim, link));
    // A link to a file that does not exist. Opening it for writing would create not-yet, and an
    // existence check that follows the link would take the path for a free one.
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("not-yet")), dangling));

    InstallerServer server;
    for (const QString &path : {planted, link, dangling}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(download(server.url(), path), QStringLiteral("could not save the update to ") + path);
    }
    EXPECT_EQ(server.requests, 0);
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("not-yet"))));
}

namespace {

class Install : public VpnFixture {
protected:
    struct DownloadCall {
        QUrl address;
        QString path;
        // Taken at the moment of the call. Looked up after the test it could not show that the
        // shutdown came before the download.
        bool tunnelRunning;
    };

    void SetUp() override
    {
        VpnFixture::SetUp();
        detail::setCurrentLanguage(AppLanguage::English);
        // A shared temporary directory, with a quote in its path.
        ASSERT_TRUE(QDir(shared.path()).mkdir(QStringLiteral("o'brien")));
        system.tempDir = shared.filePath(QStringLiteral("o'brien"));
        // makeService() dereferences the notifier, so make() has to come first.
        make();
        makeService();
    }

    // A new service: one that started an installer stays busy, as its
    // process is meant to end.
    void makeService()
    {
        // Exit and download are replaced: the exit code is only noted, so the test process lives
        // on, and the file comes from fakeDownload().
        service = std::make_unique<UpdateService>(UpdateService::Dependencies {
            .vpn = *notifier,
            .runner = runner,
            .clock = clock,
            .system = system,
            .installer = installer,
            .webSiteDomain = kDomain,
            .exitProcess = [this](int code) { exitCodes.append(code); },
            .download
            = [this](QObject &, QUrl a, QString p, DownloadHooks h) { return fakeDownload(a, p, h); },
        });
        QObject::connect(service.get(), &UpdateService::installFailed,
                         [this](const QString &message) { failures.append(message); });
        QObject::connect(service.get(), &UpdateService::progressChanged,
                         [this] { progress.append(service->progress()); });
    }

    void TearDown() override
    {
        // The service refers to the notifier, so it goes before the base class tears down.
        service.reset();
        VpnFixture::TearDown();
    }

    // The download as the test scripts it: it reports the given progress
    // values and writes the body, then succeeds or fails.
    QCoro::Task<> fakeDownload(QUrl address, QString path, DownloadHooks hooks)
    {
        downloads.append({address, path, tunnel.running});
        for (const double value : downloadProgress)
            hooks.progress(value);
        if (downloadFailure)
            throw UpdateFailure(*downloadFailure);
        QFile file(path);
        // NewOnly fails on an existing file, as the real download does. The service therefore has
        // to create the folder but not the file in it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw UpdateFailure(QStringLiteral("test download could not create ") + path);
        file.write(downloadBody);
        co_return;
    }

    // By default neither a direct address nor a checksum is given, so the installation takes the
    // site's file and has no digest to compare.
    static VersionInfo release(std::optional<QString> directUrl = std::nullopt,
                               std::optional<QString> sha256 = std::nullopt)
    {
        return VersionInfo(QStringLiteral("2.0.0"), std::move(directUrl), false, std::move(sha256));
    }

    QTemporaryDir shared;
    FixedSystemInfo system;
    RecordingProcessRunner runner;
    // The Linux installer whatever system the tests run on, hence talvik.deb and pkexec in the
    // expectations.
    PackageInstaller installer;
    QByteArray downloadBody = QByteArray("installer package");
    QList<int> exitCodes;
    QList<DownloadCall> downloads;
    // Left empty, it plays a download whose length is not known.
    QList<double> downloadProgress;
    std::optional<QString> downloadFailure;
    QStringList failures;
    QList<double> progress;
    std::unique_ptr<UpdateService> service;
};

} // namespace

TEST_F(Install, ShutsTheTunnelDownDownloadsWaitsAtFullAndStartsTheElevatedInstaller)
{
    run(notifier->connect(sampleServer("n1")));
    ASSERT_TRUE(tunnel.running);
    downloadProgress = {0.25, 0.5, 1.0};

    service->install(release());
    // The download is over after this, but the clock has not moved, so the service still stands in
    // its wait at full.
    settle();
    ASSERT_EQ(downloads.size(), 1);
    EXPECT_FALSE(downloads[0].tunnelRunning); // shut down before the download began
    EXPECT_TRUE(firewall.active.isEmpty());
    EXPECT_EQ(downloads[0].address, QUrl(QStringLiteral("https://example.com/files/talvik.deb")));
    // A fresh folder of its own in the shared temporary directory, that
    // nobody else may enter.
    const QFileInfo file(downloads[0].path);
    EXPECT_EQ(file.fileName(), QStringLiteral("talvik.deb"));
    const QFileInfo folder(file.absolutePath());
    EXPECT_EQ(folder.absolutePath(), QFileInfo(system.tempDir).absoluteFilePath());
    EXPECT_TRUE(folder.fileName().startsWith(QStringLiteral("talvik-update-")));
    // Qt's user, group and other bits: only the owner's are set.
    EXPECT_EQ(folder.permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_TRUE(service->installing());
    EXPECT_EQ(progress, QList<double>({0.25, 0.5, 1.0}));

    // 400 ms at full, then the card goes and the installer starts.
    advance(399ms);
    EXPECT_TRUE(runner.calls().isEmpty());
    advance(1ms);
    EXPECT_FALSE(service->installing());
    ASSERT_EQ(runner.calls().size(), 1);
    EXPECT_EQ(runner.calls()[0].program, QStringLiteral("pkexec"));
    EXPECT_EQ(runner.calls()[0].arguments, installer.command(downloads[0].path).arguments);
    EXPECT_TRUE(runner.calls()[0].options.detached);
    // The installer reads the file after the client has gone.
    EXPECT_TRUE(QFile::exists(downloads[0].path));
    EXPECT_EQ(exitCodes, QList<int>({0}));
    EXPECT_TRUE(failures.isEmpty());
    // The shutdown keeps the remembered target; only a disconnect forgets it.
    EXPECT_TRUE(store.values().contains(QString(kLastServerIdKey)));
}

TEST_F(Install, WithoutALengthTheProgressJumpsFromZeroToFull)
{
    service->install(release());
    settle();
    // The service adds this 1.0 itself. In the test above, where the download already reported
    // 1.0, no second one follows.
    EXPECT_EQ(progress, QList<double>({1.0}));
    EXPECT_TRUE(service->installing());
    advance(400ms);
    EXPECT_EQ(exitCodes, QList<int>({0}));
    // Disconnected: nothing to shut down.
    EXPECT_FALSE(tunnel.methods().contains(QStringLiteral("stop")));
}

TEST_F(Install, UntrustedAddressesFailWithoutDownloading)
{
    struct Case {
        const char *address;
        const char *message;
    };
    const Case cases[] = {
        {"http://example.com/s.exe", "Update failed: untrusted update source: http://example.com"},
        {"https://example.com.evil.net/s.exe",
         "Update failed: untrusted update source: https://example.com.evil.net"},
        {"https://badexample.com/s.exe", "Update failed: untrusted update source: https://badexample.com"},
    };
    // One service handles all rows, so a refused address must leave it ready for the next
    // install().
    for (const Case &c : cases) {
        failures.clear();
        service->install(release(QString::fromLatin1(c.address)));
        settle();
        EXPECT_EQ(failures, QStringList({QString::fromUtf8(c.message)}));
        EXPECT_FALSE(service->installing());
    }
    EXPECT_TRUE(downloads.isEmpty());
    EXPECT_TRUE(runner.calls().isEmpty());
    EXPECT_TRUE(exitCodes.isEmpty());

    // The text is built when the failure is reported, so a service created under English still
    // answers in Russian.
    LanguageGuard russian(AppLanguage::Russian);
    failures.clear();
    service->install(release(QStringLiteral("http://example.com/s.exe")));
    settle();
    EXPECT_EQ(failures, QStringList({QStringLiteral(
                            "Ошибка обновления: источник обновления не доверенный: http://example.com")}));
}

TEST_F(Install, DownloadOrStartFailuresAreReportedAndTheClientStays)
{
    downloadFailure = QStringLiteral("could not download the update");
    service->install(release(QStringLiteral("https://cdn.example.com/s.exe")));
    settle();
    EXPECT_EQ(failures, QStringList({"Update failed: could not download the update"}));
    EXPECT_FALSE(service->installing());

    // A new attempt downloads again; this time the installer does not start.
    downloadFailure.reset();
    // The default result stands for a program that did not start, as the message below shows.
    runner.setResponder([](const RecordingProcessRunner::Call &) { return ProcessResult {}; });
    service->install(release(QStringLiteral("https://cdn.example.com/s.exe")));
    advance(400ms);
    EXPECT_EQ(downloads.size(), 2);
    EXPECT_EQ(failures.last(), QStringLiteral("Update failed: could not start the installer"));
    EXPECT_FALSE(service->installing());
    EXPECT_TRUE(exitCodes.isEmpty());
}

// With a published digest the file is installed only when it matches; a
// mismatch fails before anything is started, and the download goes.
TEST_F(Install, APublishedChecksumMustMatchBeforeTheInstallerStarts)
{
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(downloadBody, QCryptographicHash::Sha256).toHex());
    struct Case {
        const char *name;
        QString sha256;
        bool starts;
    };
    // The digest is compared in full and without regard to case. Sixty-four zeros have the right
    // length but the wrong value. The first 63 digits are all right but one is missing, so a
    // comparison over the shorter length would let them pass.
    const Case cases[] = {
        {"matching", digest, true},
        {"matching, upper case", digest.toUpper(), true},
        {"another file's", QString(64, QLatin1Char('0')), false},
        {"cut short", digest.left(63), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        failures.clear();
        exitCodes.clear();
        runner.clear();
        // A row that started its installer leaves its service busy, so each row gets a new one.
        makeService();
        service->install(release(std::nullopt, c.sha256));
        // Covers the wait at full too, so a wrongly accepted file would show up as a started
        // installer.
        advance(400ms);
        if (c.starts) {
            EXPECT_TRUE(failures.isEmpty());
            EXPECT_EQ(runner.calls().size(), 1);
            EXPECT_EQ(exitCodes, QList<int>({0}));
            continue;
        }
        EXPECT_EQ(failures,
                  QStringList({"Update failed: the downloaded file does not match the published checksum"}));
        EXPECT_TRUE(runner.calls().isEmpty());
        EXPECT_TRUE(exitCodes.isEmpty());
        // The file and the private folder made for it both go. The list of downloads grows from
        // row to row, hence last().
        EXPECT_FALSE(QFile::exists(downloads.last().path));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(downloads.last().path).absolutePath()));
    }

    LanguageGuard russian(AppLanguage::Russian);
    failures.clear();
    makeService();
    service->install(release(std::nullopt, QString(64, QLatin1Char('0'))));
    advance(400ms);
    EXPECT_EQ(failures, QStringList({QStringLiteral(
                            "Ошибка обновления: загруженный файл не совпадает с опубликованной контрольной суммой")}));
}
