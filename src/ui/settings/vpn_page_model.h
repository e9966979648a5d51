#pragma once

#include "ui/settings/vpn_settings_page.h"

#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// A drop-down's choices: the values in order, their labels and the index of
// the current value. A stored value outside the fixed choices (written by an
// earlier version or by hand) is added at the end, so the page shows what
// is stored rather than nothing.
struct NumberChoices {
    QList<int> values;
    QStringList labels;
    int index = -1;

    static NumberChoices build(QList<int> fixed, int current, const std::function<QString(int)> &label);
};

// The VPN settings page: the keepalive and MTU drop-downs over the stored
// tunnel settings.
class VpnPageModel : public talvik::VpnSettingsPage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList keepaliveLabels READ keepaliveLabels NOTIFY choicesChanged)
    Q_PROPERTY(int keepaliveIndex READ keepaliveIndex NOTIFY choicesChanged)
    Q_PROPERTY(QStringList mtuLabels READ mtuLabels NOTIFY choicesChanged)
    Q_PROPERTY(int mtuIndex READ mtuIndex NOTIFY choicesChanged)

public:
    explicit VpnPageModel(QObject *parent = nullptr);
    explicit VpnPageModel(VpnSettingsService &service, QObject *parent = nullptr);

    // "Off" for 0, else "25 sec" / "25 сек.".
    static QString keepaliveLabel(int seconds);
    // "Auto" for 0, else the number.
    static QString mtuLabel(int bytes);

    QStringList keepaliveLabels() const { return m_keepalive.labels; }
    int keepaliveIndex() const { return m_keepalive.index; }
    QStringList mtuLabels() const { return m_mtu.labels; }
    int mtuIndex() const { return m_mtu.index; }

    // Store the chosen value; the page then reads the settings again.
    Q_INVOKABLE void chooseKeepalive(int index);
    Q_INVOKABLE void chooseMtu(int index);

signals:
    void choicesChanged();

protected:
    void settingsRead() override;

private:
    NumberChoices m_keepalive;
    NumberChoices m_mtu;
};

} // namespace talvik
