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

// A plain HTTP listener on loopback that answers every request with a fixed
// status and records the last request it got.
class HeaderRecorder : public QTcpServer {
public:
    explicit HeaderRecorder(int status = 200)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this, status] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, status] {
                received += socket->readAll();
                if (!received.contains("\r\n\r\n"))
                    return;
                ++requests;
                const QByteArray body = status == 204 ? QByteArray() : QByteArray("{}");
                socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n"
                              "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
                              + body);
                socket->disconnectFromHost();
            });
        });
    }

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
};
