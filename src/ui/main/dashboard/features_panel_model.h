#pragma once

#include "platform/clock.h"
#include "services/vpn_settings.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace talvik {

class AutostartService;
class MainViewState;
class SecurityService;
class TunnelView;

// The status text of the split-tunnelling row for a mode and the number of
// stored networks, in the current language.
QString splitStatus(SplitMode mode, int networkCount);

// The message shown after the auto-connect switch changed. On Windows the
// client starts with Windows; on Linux with the user's desktop session.
QString autostartMessage(bool on);

// The features panel's values and row actions. It reads the two protection
// flags, the autostart flag and the tunnel settings once, when it is made;
// until they have arrived every row shows off and ignores taps. Each toggle
// flips its value on screen at once, then stores it (and, for the protection
// flags, has the tunnel re-apply its firewall rules); failures leave the
// value as flipped. A row ignores taps while its own store sequence runs, so
// the stored value always ends as the last one shown.
class FeaturesPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool killSwitch READ killSwitch NOTIFY changed)
    Q_PROPERTY(bool leakProtection READ leakProtection NOTIFY changed)
    Q_PROPERTY(bool autostart READ autostart NOTIFY changed)
    Q_PROPERTY(bool splitOn READ splitOn NOTIFY changed)
    Q_PROPERTY(QString killSwitchStatus READ killSwitchStatus NOTIFY changed)
    Q_PROPERTY(QString leakProtectionStatus READ leakProtectionStatus NOTIFY changed)
    Q_PROPERTY(QString autostartStatus READ autostartStatus NOTIFY changed)
    Q_PROPERTY(QString splitStatus READ splitStatusText NOTIFY changed)
    // The information message and whether it is showing.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool messageShown READ messageShown NOTIFY messageChanged)

public:
    struct Dependencies {
        SecurityService &security;
        AutostartService &autostart;
        VpnSettingsService &vpnSettings;
        TunnelView &tunnel;
        MainViewState &mainView;
        Clock &clock;
    };

    static constexpr milliseconds kMessageDuration {2000};

    // For QML: the user interface's services.
    explicit FeaturesPanelModel(QObject *parent = nullptr);
    explicit FeaturesPanelModel(Dependencies dependencies, QObject *parent = nullptr);
    ~FeaturesPanelModel() override;

    bool loaded() const { return m_loaded; }
    bool killSwitch() const { return m_killSwitch; }
    bool leakProtection() const { return m_leakProtection; }
    bool autostart() const { return m_autostart; }
    bool splitOn() const { return m_splitMode != SplitMode::All; }
    QString killSwitchStatus() const;
    QString leakProtectionStatus() const;
    QString autostartStatus() const;
    QString splitStatusText() const { return splitStatus(m_splitMode, m_splitNetworks); }
    QString message() const { return m_message; }
    bool messageShown() const { return m_messageShown; }

    Q_INVOKABLE void toggleKillSwitch();
    Q_INVOKABLE void toggleLeakProtection();
    Q_INVOKABLE void toggleAutostart();
    // Opens the settings panel at the split-tunnelling page.
    Q_INVOKABLE void openSplitSettings();

signals:
    void changed();
    void messageChanged();

private:
    enum class Row { KillSwitch, LeakProtection, Autostart };

    static QCoro::Task<> load(QPointer<FeaturesPanelModel> self, Dependencies dependencies);
    static QCoro::Task<> storeProtection(QPointer<FeaturesPanelModel> self, Dependencies dependencies, Row row,
                                         bool on);
    static QCoro::Task<> storeAutostart(QPointer<FeaturesPanelModel> self, Dependencies dependencies, bool on);
    // Taps count only after loading and while the row's last sequence is done.
    bool takesTap(Row row) const;
    void setBusy(Row row, bool busy);
    // Replaces any message showing and hides it after two seconds.
    void showMessage(const QString &text);

    Dependencies m_deps;
    std::unique_ptr<Timer> m_messageTimer;
    bool m_loaded = false;
    bool m_killSwitch = false;
    bool m_leakProtection = false;
    bool m_autostart = false;
    SplitMode m_splitMode = SplitMode::All;
    int m_splitNetworks = 0;
    bool m_busy[3] = {false, false, false};
    QString m_message;
    bool m_messageShown = false;
};

} // namespace talvik
