#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace talvik {

// The per-user lock shared by the front ends (the client and talvik-cli), so
// that two of them never drive one tunnel against each other. The holder's
// role is written beside the lock so that a refused front end can say who has
// it. A running client also listens for "show" requests, so that launching
// the client a second time brings the first one's window up instead.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // role: "client" or "cli". The lock and the "show" socket live in the
    // user's private runtime directory unless a directory is given (tests).
    explicit SingleInstance(QString role, QString directory = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process now holds the per-user front-end lock. A lock
    // left by a process that no longer runs does not block.
    bool tryAcquire();
    // After a failed tryAcquire: "client", "cli" or empty if unknown.
    QString holderRole() const;
    // For a second client launch: asks the running client to show its
    // window; true if it answered.
    bool askRunningClientToShow();

signals:
    // Emitted in the holding client when another launch asked it to show its
    // window.
    void showRequested();

private:
    QString filePath(const QString &name) const;
    QString showServerName() const;
    void listenForShowRequests();
    void answerShowRequests();

    QString m_role;
    QString m_directory;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_showServer = nullptr;
};

} // namespace talvik
