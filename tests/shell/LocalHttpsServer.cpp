/*
 * A test HTTPS server that configures TLS with the test certificate and key, then listens on a
 * free local port. Each accepted socket gets its own buffer, which readyRead fills;
 * answerWhenComplete parses one request from it once whole, records it, writes the status and body
 * last set by Reply, and closes. Handshake starts are counted apart from completed requests, so a
 * client that rejects the certificate still shows in Connections.
 */
#include "shell/LocalHttpsServer.h"

#include <QSslConfiguration>
#include <QSslSocket>

#include <memory>

LocalHttpsServer::LocalHttpsServer(const TestCertificates& certificates)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificates.server);
    tls.setPrivateKey(certificates.serverKey);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // the client shows no certificate
    m_server.setSslConfiguration(tls);
    // Loops until nextPendingConnection returns null, since several connections may be queued by
    // the time the signal fires.
    QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(static_cast<QSslSocket*>(socket));
    });
    // A client that does not trust the certificate counts as a connection too.
    QObject::connect(&m_server, &QSslServer::startedEncryptionHandshake, &m_server, [this] { ++m_connections; });
    // No port is given, so the system picks a free one, which Url reads back through serverPort.
    m_server.listen(QHostAddress::LocalHost);
}

void LocalHttpsServer::Reply(int status, const QByteArray& body)
{
    m_status = status;
    m_body = body;
}

QString LocalHttpsServer::Url() const
{
    return QStringLiteral("https://127.0.0.1:%1/api/zukshot/pushschooldata").arg(m_server.serverPort());
}

void LocalHttpsServer::serve(QSslSocket* socket)
{
    // Shared with the lambda, so the buffer lives as long as the connection rather than ending
    // with serve.
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, received] {
        *received += socket->readAll();
        if (answerWhenComplete(socket, *received))
            received->clear();
    });
    // The socket deletes itself once the client disconnects, so the server keeps no list of
    // sockets.
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // Bytes may have arrived before the readyRead handler was connected; emitting the signal
    // handles them now instead of waiting for more data.
    if (socket->bytesAvailable() > 0)
        Q_EMIT socket->readyRead();
}

// Once the headers and as many bytes as Content-Length says have arrived:
// the request is kept and the reply written.
bool LocalHttpsServer::answerWhenComplete(QSslSocket* socket, QByteArray& received)
{
    // Without the blank line that ends the headers, the request is not yet whole; waiting keeps
    // the buffer for the next readyRead.
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    Request request;
    const QList<QByteArray> lines = received.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // A colon at position 0 or none at all gives no header name, so such lines are skipped.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing Content-Length counts as 0, so a request without a body completes as soon as its
    // headers do.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // Example: headers ending at index 100 with Content-Length 12 need at least 116 bytes (100 + 4
    // + 12); fewer means waiting for more.
    if (received.size() < headerEnd + 4 + length)
        return false;
    request.body = received.mid(headerEnd + 4, length);
    m_requests.append(request);

    // Connection: close together with the disconnect below means each connection answers exactly
    // one request.
    socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " Reply\r\n"
                  "Content-Type: application/json; charset=utf-8\r\n"
                  "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n"
                  "Connection: close\r\n\r\n" + m_body);
    // Closes after writing; the disconnected signal then deletes the socket.
    socket->disconnectFromHost();
    return true;
}
