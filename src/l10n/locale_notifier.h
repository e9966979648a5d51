#pragma once

#include "l10n/app_language.h"

#include <QObject>
#include <QString>

namespace talvik {

class PreferencesStore;
class SystemInfo;

// Holds the user's language choice ("system", "en" or "ru", kept as given) and
// publishes it. The application root rebuilds when it changes.
class LocaleNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY stateChanged)

public:
    LocaleNotifier(PreferencesStore &preferences, const SystemInfo &systemInfo, QString initialChoice,
                   QObject *parent = nullptr);

    QString state() const { return m_choice; }
    // The language the choice stands for now ("system" is resolved at each call).
    AppLanguage locale() const;
    QString languageCode() const;

    // Makes the choice's language current, publishes the choice and saves it.
    // A store that cannot be written leaves the choice in force for this run.
    Q_INVOKABLE void select(const QString &choice);

signals:
    void stateChanged(const QString &previous, const QString &next);

private:
    PreferencesStore &m_preferences;
    const SystemInfo &m_systemInfo;
    QString m_choice;
};

} // namespace talvik
