#pragma once

#include "platform/ui/MessageDialogs.h"

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>

// Sends the classes and students to the photo service in one HTTPS POST,
// authenticated with the user's account of that service, and turns its
// answer into what the user is told. The login and password go nowhere else:
// neither into a message nor into the journal.
class PhotoServiceUpload {
public:
    // What the user is told, and in which kind of box.
    struct Outcome {
        MessageKind kind;
        QString text;
    };

    // The push address shown at opening: the setting ORVANE_PHOTO_SERVICE_URL,
    // else the maker's gateway.
    static QString DefaultAddress();

    // The credentials travel only over a verified TLS connection: an address
    // that is not https:// with a server name is refused with the returned
    // message; an accepted one gives an empty text.
    static QString AddressRefusal(const QString& address);
    // "Basic " + Base64 of the UTF-8 bytes of login:password.
    static QByteArray Authorization(const QString& login, const QString& password);
    // An HTTP answer as the user reads it: 200 with code "0" is the success,
    // 200 with another code the service's own error, 401 (login or password
    // refused) the connection failure's message, any other status that
    // status with the answer's text.
    static Outcome ReadAnswer(int status, const QByteArray& body);
    // No answer at all: no connection, a certificate not trusted, a time-out.
    static Outcome ConnectionFailure();

    // The certificate authorities trusted are those of the configuration
    // (the system's by default); the server's certificate is always verified.
    explicit PhotoServiceUpload(QSslConfiguration tls = QSslConfiguration::defaultConfiguration());

    // Posts the body to the address and waits for the answer.
    Outcome Send(const QString& address, const QString& login, const QString& password,
                 const QByteArray& body) const;

private:
    QSslConfiguration m_tls;
};
