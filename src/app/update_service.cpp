#include "app/update_service.h"

#include "app/update_source.h"
#include "l10n/l10n.h"
#include "platform/clock.h"
#include "platform/process_runner.h"
#include "platform/system_info.h"
#include "platform/update_installer.h"
#include "services/vpn_notifier.h"

#include <QPointer>

#include <optional>

namespace talvik {

namespace {

// How long the full bar stays on screen before the installer takes over.
constexpr milliseconds kFullProgressPause {400};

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
        co_await fetchAndStart(address);
    } catch (const UpdateFailure &error) {
        failure = error.description();
    }
    if (!self || !failure)
        co_return;
    m_busy = false;
    setInstalling(false);
    emit installFailed(l10n().updateFailed(*failure));
}

QCoro::Task<> UpdateService::fetchAndStart(QUrl address)
{
    QPointer<UpdateService> self(this);
    const QString domain = m_deps.webSiteDomain;
    if (!isTrustedUpdateSource(address, domain))
        throw UpdateFailure(l10n().updateErrorUntrustedSource(addressOrigin(address)));

    const QString path = m_deps.installer.localPath(m_deps.system.temporaryDirectory());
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
