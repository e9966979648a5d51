#pragma once

#include "ui/settings/vpn_settings_page.h"

#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace talvik {

// A ready-made list of networks the user can append in one step.
struct SplitPreset {
    QString name;
    QString description;
    QStringList networks;
};

// The split-tunnelling page: the mode, the network list and its add field
// with the field's error, and the presets. Every change stores mode and
// list together and reads them back.
class SplitPageModel : public talvik::VpnSettingsPage {
    Q_OBJECT
    QML_ELEMENT
    // 0 all, 1 include, 2 exclude (the order of the mode cards).
    Q_PROPERTY(int mode READ mode NOTIFY listChanged)
    Q_PROPERTY(QStringList subnets READ subnets NOTIFY listChanged)
    Q_PROPERTY(QString fieldText READ fieldText WRITE setFieldText NOTIFY fieldChanged)
    Q_PROPERTY(QString fieldError READ fieldError NOTIFY fieldChanged)
    // Each: name, description.
    Q_PROPERTY(QVariantList presets READ presetsForView CONSTANT)

public:
    enum class Entry { Empty, Invalid, Duplicate, Accepted };

    explicit SplitPageModel(QObject *parent = nullptr);
    explicit SplitPageModel(VpnSettingsService &service, QObject *parent = nullptr);

    // The presets, in the current language.
    static QList<SplitPreset> presets();
    // What adding the (already trimmed) text to the list would do: nothing
    // for an empty text; refused when it is not an IPv4 address or network
    // ("a.b.c.d" or "a.b.c.d/p", IPv6 included) or already listed exactly.
    static Entry checkEntry(const QStringList &list, const QString &text);
    // The list followed by those of the networks that it lacks, in order.
    static QStringList withMissing(const QStringList &list, const QStringList &networks);

    int mode() const;
    QStringList subnets() const { return settings().splitSubnets(); }
    QString fieldText() const { return m_fieldText; }
    void setFieldText(const QString &text);
    QString fieldError() const { return m_fieldError; }
    QVariantList presetsForView() const;

    // Stores the mode with the list unchanged.
    Q_INVOKABLE void setMode(int mode);
    // The Add button or Enter: appends the field's trimmed text, or shows why
    // it cannot. Success empties the field.
    Q_INVOKABLE void addSubnet();
    // Removes every entry equal to the text.
    Q_INVOKABLE void removeSubnet(const QString &text);
    Q_INVOKABLE void clear();
    // Appends the preset's missing networks; the mode stays.
    Q_INVOKABLE void applyPreset(int index);

signals:
    void listChanged();
    void fieldChanged();

protected:
    void settingsRead() override;

private:
    void store(SplitMode mode, QStringList subnets);

    QString m_fieldText;
    QString m_fieldError;
};

} // namespace talvik
