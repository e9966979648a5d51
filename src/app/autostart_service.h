#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace talvik {

class AutostartEntry;
class PreferencesStore;

// The three launch preferences (start at log-on, connect automatically,
// start minimised) and the operating system's start-up record that follows
// them. Every setter stores its preference and then reconciles the record.
class AutostartService {
public:
    // `executable` is the path the start-up record launches.
    AutostartService(PreferencesStore &preferences, AutostartEntry &entry, QString executable);

    static inline const QString kAutoStartKey = QStringLiteral("auto_start");
    static inline const QString kAutoConnectKey = QStringLiteral("auto_connect");
    static inline const QString kStartMinimizedKey = QStringLiteral("start_minimized");

    // A missing preference is off.
    bool autoStartEnabled() const;
    bool autoConnectEnabled() const;
    bool startMinimizedEnabled() const;
    // The features panel's single switch reads start-at-log-on.
    bool enabled() const { return autoStartEnabled(); }

    QCoro::Task<> setAutoStart(bool on);
    QCoro::Task<> setAutoConnect(bool on);
    QCoro::Task<> setStartMinimized(bool on);
    // Starting and connecting at log-on together; start-minimised keeps its
    // value.
    QCoro::Task<> setEnabled(bool on);

    // Writes the start-up record with the switches of the preferences
    // ("--autoconnect" first, then "--minimized"), or removes it when
    // start-at-log-on is off. Run at every start, so the record follows the
    // executable when it moves.
    QCoro::Task<> reconcile();

private:
    PreferencesStore &m_preferences;
    AutostartEntry &m_entry;
    QString m_executable;
};

} // namespace talvik
