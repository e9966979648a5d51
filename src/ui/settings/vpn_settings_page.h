#pragma once

#include "services/vpn_settings.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace talvik {

// The common part of the pages that edit the tunnel settings: the copy of
// the settings they last read, read when the page is shown and again after
// every change, so the page always shows what is stored. A store that fails
// leaves the page on its progress indicator or on its last values.
class VpnSettingsPage : public QObject {
    Q_OBJECT
    // Known to QML as the pages' base, never made there.
    QML_ANONYMOUS
    // False until the first read has arrived (the page shows a progress
    // indicator until then).
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

public:
    using Write = std::function<QCoro::Task<>(VpnSettingsService &)>;

    explicit VpnSettingsPage(VpnSettingsService &service, QObject *parent = nullptr);

    bool loaded() const { return m_loaded; }
    const VpnSettings &settings() const { return m_settings; }

    // Reads the settings; the page calls it when it is shown.
    Q_INVOKABLE void load();

signals:
    void loadedChanged();

protected:
    // Stores a change, then reads everything back.
    void change(Write write);
    // A newer copy of the settings has arrived.
    virtual void settingsRead() = 0;

private:
    QCoro::Task<> readSettings();
    QCoro::Task<> writeThenRead(Write write);

    VpnSettingsService &m_service;
    VpnSettings m_settings;
    bool m_loaded = false;
    // Only the newest read shows its result.
    int m_readGeneration = 0;
};

} // namespace talvik
