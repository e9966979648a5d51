#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

// A port on loopback where nothing listens: connections are refused at once.
inline int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A plain HTTP listener on loopback that answers every request with a canned
// status and body, records the last request it got and counts the
// connections it accepted and saw end.
class CannedHttpServer : public QTcpServer {
public:
    explicit CannedHttpServer(int status = 200, QByteArray body = "{}")
        : m_status(status)
        , m_body(status == 204 ? QByteArray() : std::move(body))
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            ++connections;
            connect(socket, &QTcpSocket::disconnected, this, [this] { ++disconnections; });
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    // Announces an answer of `declaredLength` bytes, sends a first part of it
    // and then keeps the connection open without sending more.
    void announceLargeBody(qint64 declaredLength) { m_declaredLength = declaredLength; }

    // Answers without closing the connection, whatever the client asked: a
    // client that wants a new connection for its next request must close
    // this one itself.
    void keepConnectionsOpen() { m_keepOpen = true; }

    QString url(const char *path = "/") const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path));
    }

    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : received.split('\n')) {
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        }
        return {};
    }

    QByteArray received;
    int requests = 0;
    int connections = 0;
    int disconnections = 0; // with keepConnectionsOpen(), each one the client's doing

private:
    void answer(QTcpSocket *socket)
    {
        received = socket->readAll();
        if (!received.contains("\r\n\r\n"))
            return;
        ++requests;
        const QByteArray head
            = "HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: application/json\r\n";
        if (m_declaredLength > 0) {
            socket->write(head + "Content-Length: " + QByteArray::number(m_declaredLength) + "\r\n\r\n"
                          + QByteArray(64 * 1024, 'x'));
            return;
        }
        if (m_keepOpen) {
            socket->write(head + "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n"
                          + m_body);
            return;
        }
        socket->write(head + "Content-Length: " + QByteArray::number(m_body.size())
                      + "\r\nConnection: close\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    int m_status;
    QByteArray m_body;
    qint64 m_declaredLength = 0;
    bool m_keepOpen = false;
};
