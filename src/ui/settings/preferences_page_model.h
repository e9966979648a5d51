#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace talvik {

class AutostartService;
class LocaleNotifier;

// The Preferences page: the language selector and the three launch
// switches, which the start-up record follows.
class PreferencesPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList languageLabels READ languageLabels CONSTANT)
    Q_PROPERTY(int languageIndex READ languageIndex NOTIFY languageChanged)
    Q_PROPERTY(QString launchSubtitle READ launchSubtitle CONSTANT)
    Q_PROPERTY(bool autoStart READ autoStart NOTIFY switchesChanged)
    Q_PROPERTY(bool autoConnect READ autoConnect NOTIFY switchesChanged)
    Q_PROPERTY(bool startMinimized READ startMinimized NOTIFY switchesChanged)

public:
    explicit PreferencesPageModel(QObject *parent = nullptr);
    PreferencesPageModel(LocaleNotifier &locale, AutostartService &autostart, QObject *parent = nullptr);

    // The choices in order: follow the system, then each language by its own name.
    static QStringList languageValues();
    QStringList languageLabels() const;
    int languageIndex() const;
    // Names the operating system the client runs on.
    static QString launchSubtitle();
    bool autoStart() const { return m_autoStart; }
    bool autoConnect() const { return m_autoConnect; }
    bool startMinimized() const { return m_startMinimized; }

    // Selects the language choice; the interface restarts in the new
    // language only when the language it stands for changes.
    Q_INVOKABLE void chooseLanguage(int index);
    // Each shows the new position at once, then stores the preference and
    // brings the start-up record in line.
    Q_INVOKABLE void setAutoStart(bool on);
    Q_INVOKABLE void setAutoConnect(bool on);
    Q_INVOKABLE void setStartMinimized(bool on);

signals:
    void languageChanged();
    void switchesChanged();

private:
    void store(QCoro::Task<> write);

    LocaleNotifier &m_locale;
    AutostartService &m_autostart;
    bool m_autoStart = false;
    bool m_autoConnect = false;
    bool m_startMinimized = false;
};

} // namespace talvik
