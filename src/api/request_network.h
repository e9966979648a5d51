#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

namespace talvik {

// The network access manager of one request: a fresh one, so that no
// connection is reused across a change of the tunnel, but owned by a
// long-lived object rather than by the request's coroutine. A coroutine left
// waiting when the process shuts down is never resumed nor freed; a manager
// that only it owned would keep its network thread running into the
// process's exit, where it races the destruction of Qt's globals.
class RequestNetwork {
public:
    explicit RequestNetwork(QObject &owner)
        : m_network(new QNetworkAccessManager(&owner))
    {
    }
    ~RequestNetwork()
    {
        if (m_network)
            m_network->deleteLater();
    }
    RequestNetwork(const RequestNetwork &) = delete;
    RequestNetwork &operator=(const RequestNetwork &) = delete;

    QNetworkAccessManager &manager() const { return *m_network; }

private:
    QPointer<QNetworkAccessManager> m_network;
};

} // namespace talvik
