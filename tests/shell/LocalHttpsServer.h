#pragma once

#include "shell/TestCertificates.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslServer>

class QSslSocket;

// An HTTPS server on 127.0.0.1 that answers every request with one canned
// reply and keeps what it received. It runs in the test's own thread: the
// client's wait for the answer serves it.
class LocalHttpsServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    explicit LocalHttpsServer(const TestCertificates& certificates);

    void Reply(int status, const QByteArray& body);

    QString Url() const;
    int Connections() const { return m_connections; }
    const QList<Request>& Requests() const { return m_requests; }

private:
    void serve(QSslSocket* socket);
    bool answerWhenComplete(QSslSocket* socket, QByteArray& received);

    QSslServer m_server;
    int m_status = 200;
    QByteArray m_body;
    int m_connections = 0;
    QList<Request> m_requests;
};
