/*
 * Backs the language selector and the launch switches. The switch positions are copied from the
 * launch preferences at construction and then follow the setters, while the language index is
 * worked out from the locale notifier at each read. A setter changes its copy first and then
 * passes the write to store, which informs the view and drops failures.
 */
#include "preferences_page_model.h"

#include "app/autostart_service.h"
#include "l10n/l10n.h"
#include "l10n/locale_notifier.h"
#include "ui/settings/required_service.h"
#include "ui/state/qml_services.h"

namespace talvik {

namespace {

// A write that fails keeps the switch where the user put it, silently.
QCoro::Task<> swallowFailure(QCoro::Task<> write)
{
    try {
        // A failure inside the write is thrown again here, where the catch ends it. The task is
        // held by value, so it lives until the write is done.
        co_await std::move(write);
    } catch (const std::exception &) {
    }
}

} // namespace

PreferencesPageModel::PreferencesPageModel(QObject *parent)
    : PreferencesPageModel(requiredService(qmlServices().locale, "the language choice"),
                           requiredService(qmlServices().autostart, "the launch preferences"), parent)
{
}

PreferencesPageModel::PreferencesPageModel(LocaleNotifier &locale, AutostartService &autostart, QObject *parent)
    : QObject(parent)
    , m_locale(locale)
    , m_autostart(autostart)
    , m_autoStart(autostart.autoStartEnabled())
    , m_autoConnect(autostart.autoConnectEnabled())
    , m_startMinimized(autostart.startMinimizedEnabled())
{
    connect(&m_locale, &LocaleNotifier::stateChanged, this, &PreferencesPageModel::languageChanged);
}

QStringList PreferencesPageModel::languageValues()
{
    // Paired by position with languageLabels: index 1 is "ru" here and "Русский" there. A new
    // language needs the same place in both lists.
    return {QString::fromLatin1(systemLocaleChoice), QStringLiteral("ru"), QStringLiteral("en")};
}

QStringList PreferencesPageModel::languageLabels() const
{
    return {l10n().text("settings_language_system"), QStringLiteral("Русский"), QStringLiteral("English")};
}

int PreferencesPageModel::languageIndex() const
{
    // Gives -1 when the notifier's state is none of the listed values.
    return int(languageValues().indexOf(m_locale.state()));
}

QString PreferencesPageModel::launchSubtitle()
{
#ifdef Q_OS_WIN
    return l10n().text("settings_launch_at_startup_subtitle_windows");
#else
    return l10n().text("settings_launch_at_startup_subtitle_linux");
#endif
}

void PreferencesPageModel::chooseLanguage(int index)
{
    const QStringList values = languageValues();
    if (index < 0 || index >= values.size())
        return;
    // No signal is sent from here; the index moves when the notifier reports its new state.
    m_locale.select(values.at(index));
}

void PreferencesPageModel::store(QCoro::Task<> write)
{
    // The caller has already changed its member, so a reader of the signal sees the new position.
    // The switches share this signal, so one change makes the view read them all again.
    emit switchesChanged();
    QCoro::connect(swallowFailure(std::move(write)), this, [] {});
}

void PreferencesPageModel::setAutoStart(bool on)
{
    m_autoStart = on;
    store(m_autostart.setAutoStart(on));
}

void PreferencesPageModel::setAutoConnect(bool on)
{
    m_autoConnect = on;
    store(m_autostart.setAutoConnect(on));
}

void PreferencesPageModel::setStartMinimized(bool on)
{
    m_startMinimized = on;
    store(m_autostart.setStartMinimized(on));
}

} // namespace talvik
