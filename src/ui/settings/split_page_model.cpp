/*
 * Edits the split-tunnelling mode and network list. Neither is kept here: both are read from
 * settings(), and each edit builds a complete new list and hands it with a mode to store. The add
 * field and its error are local to the page and have their own signal; checkEntry decides whether
 * the field's text may join the list.
 */
#include "split_page_model.h"

#include "l10n/l10n.h"
#include "services/split_tunneling.h"
#include "ui/settings/required_service.h"
#include "ui/state/qml_services.h"

#include <QVariantMap>

namespace talvik {

namespace {

// The position in this list is the number exchanged with the view, in mode() as in setMode(), so a
// new order would change what each card selects.
const QList<SplitMode> kModes {SplitMode::All, SplitMode::Include, SplitMode::Exclude};

// Only digits, dots and at most one slash: the network parser itself would
// also let a sign, blanks or a second "/…" through, which no network means.
bool looksLikeV4Network(const QString &text)
{
    for (QChar c : text) {
        // isDigit also accepts digits of other scripts; the limit of 128 narrows it to 0 to 9.
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('/'))
            return false;
    }
    return text.count(QLatin1Char('/')) <= 1;
}

} // namespace

SplitPageModel::SplitPageModel(QObject *parent)
    : SplitPageModel(requiredService(qmlServices().vpnSettings, "the tunnel settings"), parent)
{
}

SplitPageModel::SplitPageModel(VpnSettingsService &service, QObject *parent)
    : VpnSettingsPage(service, parent)
{
}

QList<SplitPreset> SplitPageModel::presets()
{
    const AppLocalizations &texts = l10n();
    return {
        {texts.text("settings_split_preset_messengers"), texts.text("settings_split_preset_messengers_description"),
         {QStringLiteral("91.108.4.0/22"), QStringLiteral("91.108.8.0/22"), QStringLiteral("91.108.12.0/22"),
          QStringLiteral("91.108.16.0/22"), QStringLiteral("91.108.20.0/22"), QStringLiteral("91.108.56.0/22"),
          QStringLiteral("149.154.160.0/20"), QStringLiteral("157.240.0.0/16"), QStringLiteral("31.13.64.0/18"),
          QStringLiteral("54.243.190.0/24")}},
        {texts.text("settings_split_preset_local"), texts.text("settings_split_preset_local_description"),
         {QStringLiteral("192.168.0.0/16"), QStringLiteral("10.0.0.0/8"), QStringLiteral("172.16.0.0/12")}},
    };
}

SplitPageModel::Entry SplitPageModel::checkEntry(const QStringList &list, const QString &text)
{
    // Must come first, because an empty text would pass the character check below.
    if (text.isEmpty())
        return Entry::Empty;
    if (!looksLikeV4Network(text))
        return Entry::Invalid;
    try {
        detail::V4::parse(text);
    } catch (const detail::V4FormatError &) {
        return Entry::Invalid;
    }
    return list.contains(text) ? Entry::Duplicate : Entry::Accepted;
}

QStringList SplitPageModel::withMissing(const QStringList &list, const QStringList &networks)
{
    QStringList result = list;
    for (const QString &network : networks) {
        // Looks in the growing result, not in the original list, so a network repeated in the
        // additions goes in once: A, B plus B, C, C gives A, B, C.
        if (!result.contains(network))
            result.append(network);
    }
    return result;
}

int SplitPageModel::mode() const
{
    // Gives -1 for a mode that is not in kModes.
    return int(kModes.indexOf(settings().splitMode()));
}

void SplitPageModel::setFieldText(const QString &text)
{
    // Writing the same text back, as a bound field may do after addSubnet empties it, sends no
    // signal.
    if (text == m_fieldText)
        return;
    m_fieldText = text;
    emit fieldChanged();
}

QVariantList SplitPageModel::presetsForView() const
{
    QVariantList list;
    for (const SplitPreset &preset : presets()) {
        list.append(QVariantMap {
            {QStringLiteral("name"), preset.name},
            {QStringLiteral("description"), preset.description},
        });
    }
    return list;
}

void SplitPageModel::settingsRead()
{
    emit listChanged();
}

void SplitPageModel::store(SplitMode mode, QStringList subnets)
{
    // Mode and list are captured by value, so the function stays valid after store has returned.
    change([mode, subnets](VpnSettingsService &service) { return service.setSplit(mode, subnets); });
}

void SplitPageModel::setMode(int mode)
{
    if (mode < 0 || mode >= kModes.size())
        return;
    store(kModes.at(mode), subnets());
}

void SplitPageModel::addSubnet()
{
    const QString text = m_fieldText.trimmed();
    switch (checkEntry(subnets(), text)) {
    case Entry::Empty:
        return;
    case Entry::Invalid:
        m_fieldError = l10n().text("settings_split_error_invalid");
        emit fieldChanged();
        return;
    case Entry::Duplicate:
        m_fieldError = l10n().text("settings_split_error_duplicate");
        emit fieldChanged();
        return;
    case Entry::Accepted:
        break;
    }
    // subnets() returns a copy, so the append changes only what is handed to store. The mode goes
    // along unchanged because the two are stored together.
    store(settings().splitMode(), subnets() << text);
    // The field is emptied once the change is handed over, without looking at its outcome.
    m_fieldText.clear();
    m_fieldError.clear();
    emit fieldChanged();
}

void SplitPageModel::removeSubnet(const QString &text)
{
    QStringList remaining = subnets();
    // A text that is not listed removes nothing, yet the unchanged list is still stored.
    remaining.removeAll(text);
    store(settings().splitMode(), remaining);
}

void SplitPageModel::clear()
{
    store(settings().splitMode(), {});
}

void SplitPageModel::applyPreset(int index)
{
    const QList<SplitPreset> list = presets();
    if (index < 0 || index >= list.size())
        return;
    // The index counts in the order of presets(), which presetsForView also follows. Applying a
    // preset twice adds nothing the second time, as withMissing then finds every network listed.
    store(settings().splitMode(), withMissing(subnets(), list.at(index).networks));
}

} // namespace talvik
