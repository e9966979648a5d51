#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace talvik {

class Clock;
class LogWriter;
class PreferencesStore;
class ProcessRunner;

// The Logging page: the log switch, the log folder's path, opening the
// folder in the file manager and deleting its files, with one status text.
class LoggingPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loggingEnabled READ loggingEnabled NOTIFY loggingEnabledChanged)
    Q_PROPERTY(QString folder READ folder CONSTANT)
    // Under the buttons: what the last open or clear did, or empty.
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)

public:
    struct Dependencies {
        PreferencesStore &preferences;
        ProcessRunner &processes;
        Clock &clock;
        QString folder;
        // The running writer, switched together with the preference; none
        // where nothing writes logs (the screenshot tool).
        LogWriter *writer = nullptr;
    };

    explicit LoggingPageModel(QObject *parent = nullptr);
    LoggingPageModel(Dependencies dependencies, QObject *parent = nullptr);

    // The file manager showing a folder: explorer.exe on Windows, the
    // desktop's default handler (xdg-open) elsewhere.
    static std::pair<QString, QStringList> openFolderCommand(const QString &folder);

    bool loggingEnabled() const { return m_loggingEnabled; }
    QString folder() const { return m_deps.folder; }
    QString status() const { return m_status; }

    // Shows the new position, stores it and switches the writer at once.
    Q_INVOKABLE void setLoggingEnabled(bool on);
    // Creates the folder when missing and waits for the file manager.
    Q_INVOKABLE void openFolder();
    // Deletes the folder's files (not its sub-folders). "Logs cleared" goes
    // away after 2 seconds; a failure's text stays.
    Q_INVOKABLE void clearLogs();

signals:
    void loggingEnabledChanged();
    void statusChanged();

private:
    static Dependencies applicationDependencies();
    QCoro::Task<> runOpenFolder();
    QCoro::Task<> hideClearedLater(int generation);
    void setStatus(const QString &status);

    Dependencies m_deps;
    bool m_loggingEnabled = false;
    QString m_status;
    // Each status text has its own number, so an old 2-second timer never
    // removes a newer text.
    int m_statusGeneration = 0;
};

} // namespace talvik
