/*
 * Loads the panel's switches once, flips them on a tap and stores the result in the background.
 * The constructor starts load(); until it sets m_loaded, takesTap() and openSplitSettings() turn
 * taps away. A toggle changes its member, emits changed() and hands the new value to
 * storeProtection() or storeAutostart(), which hold the row's busy flag while they run. The
 * coroutines are static and take a QPointer and a copy of the dependencies, because the panel may
 * be destroyed while they wait; the services behind those references have to outlive them.
 */
#include "ui/main/dashboard/features_panel_model.h"

#include "app/autostart_service.h"
#include "app/main_view/main_view_state.h"
#include "l10n/l10n.h"
#include "services/security_service.h"
#include "ui/state/qml_services.h"
#include "ui/state/tunnel_view.h"

#include <exception>

namespace talvik {

QString splitStatus(SplitMode mode, int networkCount)
{
    const AppLocalizations &texts = l10n();
    if (mode == SplitMode::All)
        return texts.text("features_split_all");
    // Comes before the Include test, so either selective mode with an empty network list reads as
    // not configured instead of naming a count of 0.
    if (networkCount <= 0)
        return texts.text("features_split_not_configured");
    if (mode == SplitMode::Include)
        return texts.text("features_split_only").arg(networkCount);
    return texts.text("features_split_exclusions").arg(networkCount);
}

QString autostartMessage(bool on)
{
    if (!on)
        return l10n().text("features_autostart_disabled");
#ifdef Q_OS_WIN
    return l10n().text("features_autostart_enabled_windows");
#else
    return l10n().text("features_autostart_enabled_session");
#endif
}

namespace {

FeaturesPanelModel::Dependencies uiDependencies()
{
    const QmlServices &services = qmlServices();
    // Dependencies holds references, so each pointer has to be checked before it is dereferenced
    // below; qFatal() ends the process.
    if (!services.security || !services.autostart || !services.vpnSettings || !services.tunnel
        || !services.mainView || !services.clock)
        qFatal("The features panel needs the user interface's services, which were not provided");
    return {*services.security, *services.autostart, *services.vpnSettings,
            *services.tunnel,   *services.mainView,  *services.clock};
}

} // namespace

FeaturesPanelModel::FeaturesPanelModel(QObject *parent)
    : FeaturesPanelModel(uiDependencies(), parent)
{
}

FeaturesPanelModel::FeaturesPanelModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(dependencies)
    , m_messageTimer(dependencies.clock.createTimer())
{
    // Hiding drops the flag alone. The text stays in m_message until the next showMessage()
    // replaces it.
    connect(m_messageTimer.get(), &Timer::timeout, this, [this] {
        m_messageShown = false;
        emit messageChanged();
    });
    QCoro::connect(load(this, m_deps), this, [] {});
}

FeaturesPanelModel::~FeaturesPanelModel() = default;

QString FeaturesPanelModel::killSwitchStatus() const
{
    return l10n().text(m_killSwitch ? "features_kill_switch_on" : "features_off");
}

QString FeaturesPanelModel::leakProtectionStatus() const
{
    return l10n().text(m_leakProtection ? "features_leak_protection_on" : "features_off");
}

QString FeaturesPanelModel::autostartStatus() const
{
    return l10n().text(m_autostart ? "features_auto_connect_on" : "features_off");
}

QCoro::Task<> FeaturesPanelModel::load(QPointer<FeaturesPanelModel> self, Dependencies deps)
{
    // The values are collected in locals and published together at the end, so the panel never
    // shows a half-loaded mix. After each wait self is tested again, since the panel may have gone
    // meanwhile.
    const bool killSwitch = co_await deps.security.killSwitchEnabled();
    if (!self)
        co_return;
    const bool leakProtection = co_await deps.security.leakProtectionEnabled();
    if (!self)
        co_return;
    const bool autostart = deps.autostart.enabled();
    // An unreadable store shows the split settings' defaults, as a new
    // installation would.
    VpnSettings settings;
    try {
        // When this throws, the assignment does not happen and settings keeps its
        // default-constructed value.
        settings = co_await deps.vpnSettings.read();
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    self->m_killSwitch = killSwitch;
    self->m_leakProtection = leakProtection;
    self->m_autostart = autostart;
    self->m_splitMode = settings.splitMode();
    self->m_splitNetworks = int(settings.splitSubnets().size());
    // Set before changed() is emitted, so bindings that read loaded in response see it together
    // with the new values.
    self->m_loaded = true;
    emit self->changed();
}

bool FeaturesPanelModel::takesTap(Row row) const
{
    return m_loaded && !m_busy[int(row)];
}

void FeaturesPanelModel::setBusy(Row row, bool busy)
{
    // The row's enumerator value is the index, so a new Row also needs a larger m_busy array.
    m_busy[int(row)] = busy;
}

void FeaturesPanelModel::toggleKillSwitch()
{
    if (!takesTap(Row::KillSwitch))
        return;
    // The flip comes before the store, and the new value is passed along as a copy; the coroutine
    // never reads the member again.
    m_killSwitch = !m_killSwitch;
    emit changed();
    QCoro::connect(storeProtection(this, m_deps, Row::KillSwitch, m_killSwitch), this, [] {});
}

void FeaturesPanelModel::toggleLeakProtection()
{
    if (!takesTap(Row::LeakProtection))
        return;
    m_leakProtection = !m_leakProtection;
    emit changed();
    QCoro::connect(storeProtection(this, m_deps, Row::LeakProtection, m_leakProtection), this, [] {});
}

void FeaturesPanelModel::toggleAutostart()
{
    if (!takesTap(Row::Autostart))
        return;
    m_autostart = !m_autostart;
    emit changed();
    QCoro::connect(storeAutostart(this, m_deps, m_autostart), this, [] {});
}

void FeaturesPanelModel::openSplitSettings()
{
    if (!m_loaded)
        return;
    // The page is chosen before the tab, so the split page is already set when the settings tab
    // comes up. No busy flag matters here, as nothing is stored.
    m_deps.mainView.settingsIndexProvider().setValue(MainViewState::SplitPage);
    m_deps.mainView.mainNavTabProvider().setValue(MainViewState::SettingsTab);
}

// The flag is stored first, then the tunnel re-applies the firewall rules
// from the stored flags (it changes nothing while disconnected).
QCoro::Task<> FeaturesPanelModel::storeProtection(QPointer<FeaturesPanelModel> self, Dependencies deps,
                                                  Row row, bool on)
{
    // A QCoro task runs at once up to its first wait, so self is still the calling panel and needs
    // no test. The row is also busy before the toggle returns, which keeps a quick second tap from
    // starting another sequence.
    self->setBusy(row, true);
    try {
        if (row == Row::KillSwitch)
            co_await deps.security.setKillSwitch(on);
        else
            co_await deps.security.setLeakProtection(on);
        co_await deps.tunnel.reapplySecurity();
    } catch (const std::exception &) {
        // The switch keeps the value the user chose; the next connection
        // applies whatever the store holds.
    }
    // Placed after the catch so that a failed store frees the row too; otherwise it would ignore
    // taps for the rest of the panel's life.
    if (self)
        self->setBusy(row, false);
}

QCoro::Task<> FeaturesPanelModel::storeAutostart(QPointer<FeaturesPanelModel> self, Dependencies deps, bool on)
{
    self->setBusy(Row::Autostart, true);
    try {
        co_await deps.autostart.setEnabled(on);
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    self->setBusy(Row::Autostart, false);
    self->showMessage(autostartMessage(on));
}

void FeaturesPanelModel::showMessage(const QString &text)
{
    // Text and flag are both set before the single signal, so a binding never sees the flag with
    // the previous text.
    m_message = text;
    m_messageShown = true;
    m_messageTimer->start(kMessageDuration, Timer::Mode::SingleShot);
    emit messageChanged();
}

} // namespace talvik
