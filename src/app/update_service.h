#pragma once

#include "app/installer_download.h"
#include "models/version_info.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

namespace talvik {

class Clock;
class ProcessRunner;
class SystemInfo;
class UpdateInstaller;
class VpnNotifier;

// Installs a newer release: takes the tunnel down, downloads the installer
// from the service's own web site (or a subdomain of it) into a fresh private
// directory under the temporary directory while publishing the progress,
// checks it against the published SHA-256 when the version record has one,
// hands it to the operating system with the user's consent to elevation, and
// ends the client so the installer can replace it. A failure is reported once
// through installFailed, removes the download and leaves the client running.
class UpdateService : public QObject {
    Q_OBJECT
    // The progress card covers the window while this is true.
    Q_PROPERTY(bool installing READ installing NOTIFY installingChanged)
    // 0 to 1; 0 also while no length is known.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    using Download = std::function<QCoro::Task<>(QObject &networkOwner, QUrl address, QString path,
                                                 DownloadHooks hooks)>;

    struct Dependencies {
        VpnNotifier &vpn;
        ProcessRunner &runner;
        Clock &clock;
        const SystemInfo &system;
        const UpdateInstaller &installer;
        QString webSiteDomain;
        // Ends the process with the given code.
        std::function<void(int)> exitProcess;
        Download download = downloadToFile;
    };

    explicit UpdateService(Dependencies dependencies, QObject *parent = nullptr);

    bool installing() const { return m_installing; }
    double progress() const { return m_progress; }

    // Starts the installation without waiting; ignored while one runs.
    Q_INVOKABLE void install(talvik::VersionInfo version);
    // The whole installation, for callers that wait for its end (which, on
    // success, is the exit request).
    QCoro::Task<> installRelease(VersionInfo version);

signals:
    void installingChanged();
    void progressChanged();
    // The snack bar's whole text: "Update failed: " and the description.
    void installFailed(const QString &message);

private:
    void setInstalling(bool on);
    void setProgress(double value);
    // Download, check and hand-over; throws UpdateFailure.
    QCoro::Task<> fetchAndStart(QUrl address, std::optional<QString> sha256);

    Dependencies m_deps;
    // From the first step (the tunnel shutdown) until a failure ends the
    // attempt; a second request meanwhile is ignored.
    bool m_busy = false;
    bool m_installing = false;
    double m_progress = 0.0;
};

} // namespace talvik
