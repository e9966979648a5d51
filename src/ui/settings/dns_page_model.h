#pragma once

#include "ui/settings/vpn_settings_page.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace talvik {

struct DnsPreset {
    QString label;
    QString primary;
    QString backup;
};

// The DNS page: four preset resolver pairs or a custom pair. Custom mode is
// not stored: every read derives it from the stored pair (no preset with
// both addresses equal), so custom mode entered without Apply ends when the
// page is shown anew.
class DnsPageModel : public talvik::VpnSettingsPage {
    Q_OBJECT
    QML_ELEMENT
    // Each: label, servers ("1.1.1.1, 1.0.0.1").
    Q_PROPERTY(QVariantList presets READ presetsForView CONSTANT)
    // The marked preset card, -1 for none (custom mode).
    Q_PROPERTY(int selectedPreset READ selectedPreset NOTIFY selectionChanged)
    Q_PROPERTY(bool customMode READ customMode NOTIFY selectionChanged)
    Q_PROPERTY(QString customPrimary READ customPrimary WRITE setCustomPrimary NOTIFY customFieldsChanged)
    Q_PROPERTY(QString customBackup READ customBackup WRITE setCustomBackup NOTIFY customFieldsChanged)
    // Under the custom fields: an address that Apply refused, else empty.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit DnsPageModel(QObject *parent = nullptr);
    explicit DnsPageModel(VpnSettingsService &service, QObject *parent = nullptr);

    static const QList<DnsPreset> &presets();
    // The preset whose primary and backup both equal the pair, or -1.
    static int presetMatching(const QString &primary, const QString &backup);
    // An IPv4 address in dotted decimal (four numbers 0 to 255) or an IPv6
    // address without a zone.
    static bool isIpAddress(const QString &text);

    QVariantList presetsForView() const;
    int selectedPreset() const { return m_customMode ? -1 : m_matchingPreset; }
    bool customMode() const { return m_customMode; }
    QString customPrimary() const { return m_customPrimary; }
    QString customBackup() const { return m_customBackup; }
    void setCustomPrimary(const QString &text);
    void setCustomBackup(const QString &text);
    QString error() const { return m_error; }

    // Stores the preset's pair.
    Q_INVOKABLE void selectPreset(int index);
    // Custom mode on without storing anything; empty fields get the stored
    // addresses.
    Q_INVOKABLE void enterCustom();
    // Apply (or Enter in a field): the trimmed primary and, as backup, the
    // trimmed backup or the primary again when it is empty. Nothing happens
    // for an empty primary; an address that is not an IP address is refused
    // with a message.
    Q_INVOKABLE void applyCustom();

signals:
    void selectionChanged();
    void customFieldsChanged();
    void errorChanged();

protected:
    void settingsRead() override;

private:
    void setError(const QString &error);

    bool m_customMode = false;
    int m_matchingPreset = -1;
    QString m_customPrimary;
    QString m_customBackup;
    QString m_error;
};

} // namespace talvik
