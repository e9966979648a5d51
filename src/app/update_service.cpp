#include "app/update_service.h"

#include "app/update_source.h"
#include "l10n/l10n.h"
#include "platform/clock.h"
#include "platform/process_runner.h"
#include "platform/system_info.h"
#include "platform/update_installer.h"
#include "services/vpn_notifier.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <optional>

namespace talvik {

namespace {

// How long the full bar stays on screen before the installer takes over.
constexpr milliseconds kFullProgressPause {400};

// Whether the file's SHA-256 is the published one (hex, either case).
bool matchesDigest(const QString &path, const QString &expectedHex)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    return QString::fromLatin1(hash.result().toHex()) == expectedHex.trimmed().toLower();
}

} // namespace

UpdateService::UpdateService(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
}

void UpdateService::install(VersionInfo version)
{
    if (m_busy)
        return;
    QCoro::connect(installRelease(std::move(version)), this, [] {});
}

QCoro::Task<> UpdateService::installRelease(VersionInfo version)
{
    QPointer<UpdateService> self(this);
    m_busy = true;
    const VpnStatus status = m_deps.vpn.state().status();
    if (status == VpnStatus::Connected || status == VpnStatus::Connecting) {
        try {
            co_await m_deps.vpn.shutdownTunnel();
        } catch (const std::exception &) {
            // The installer replaces the client either way; a tunnel that
            // did not stop cleanly is adopted or cleaned up at the next start.
        }
        if (!self)
            co_return;
    }

    const QUrl address = installerAddress(version, m_deps.webSiteDomain, m_deps.installer);
    setProgress(0.0);
    setInstalling(true);

    std::optional<QString> failure;
    try {
        co_await fetchAndStart(address, version.sha256());
    } catch (const UpdateFailure &error) {
        failure = error.description();
    }
    if (!self || !failure)
        co_return;
    m_busy = false;
    setInstalling(false);
    emit installFailed(l10n().updateFailed(*failure));
}

QCoro::Task<> UpdateService::fetchAndStart(QUrl address, std::optional<QString> sha256)
{
    QPointer<UpdateService> self(this);
    const QString domain = m_deps.webSiteDomain;
    if (!isTrustedUpdateSource(address, domain))
        throw UpdateFailure(l10n().updateErrorUntrustedSource(addressOrigin(address)));

    // The installer runs elevated: in a shared temporary directory another
    // local user could put a file or a link in its place before or while it
    // is fetched. A fresh directory of our own (mode 0700, a name nobody
    // could have prepared) leaves nobody else a way in.
    const QString temporary = m_deps.system.temporaryDirectory();
    QTemporaryDir workspace(temporary + QStringLiteral("/talvik-update-XXXXXX"));
    if (!workspace.isValid())
        throw UpdateFailure(l10n().updateErrorSave(temporary));
    const QString path = m_deps.installer.localPath(workspace.path());
    DownloadHooks hooks {
        .progress =
            [self](double value) {
                if (self)
                    self->setProgress(value);
            },
        .allowRedirect = [domain](const QUrl &target) { return isTrustedUpdateSource(target, domain); },
    };
    co_await m_deps.download(*this, address, path, std::move(hooks));
    if (!self)
        co_return;

    if (sha256 && !sha256->isEmpty() && !matchesDigest(path, *sha256))
        throw UpdateFailure(l10n().updateErrorChecksum());

    setProgress(1.0);
    co_await m_deps.clock.sleep(kFullProgressPause);
    if (!self)
        co_return;
    setInstalling(false);

    const InstallerCommand command = m_deps.installer.command(path);
    ProcessOptions options;
    options.hiddenWindow = true;
    options.detached = true;
    const ProcessResult started = co_await m_deps.runner.run(command.program, command.arguments, options);
    if (!self)
        co_return;
    if (!started.started)
        throw UpdateFailure(l10n().updateErrorStart());
    // The installer reads the file after this process has gone.
    workspace.setAutoRemove(false);
    // The installer replaces the executable; it must not find it running.
    m_deps.exitProcess(0);
}

void UpdateService::setInstalling(bool on)
{
    if (m_installing == on)
        return;
    m_installing = on;
    emit installingChanged();
}

void UpdateService::setProgress(double value)
{
    if (m_progress == value)
        return;
    m_progress = value;
    emit progressChanged();
}

} // namespace talvik
