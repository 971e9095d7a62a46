#include "shell/tools/PhotoServiceUpload.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QUrl>

namespace {

const QByteArray JsonUtf8 = QByteArrayLiteral("application/json; charset=utf-8");

// Long enough for a large school's lists on a slow line; past it the sending
// is reported as a connection failure.
constexpr int TransferTimeoutMs = 60000;

// A server's error page can be long; the user reads its beginning.
constexpr int ShownBodyLength = 1000;

QNetworkRequest postRequest(const QUrl& url, const QSslConfiguration& tls, const QByteArray& authorization)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(tls);
    request.setRawHeader("Accept", JsonUtf8);
    request.setHeader(QNetworkRequest::ContentTypeHeader, JsonUtf8);
    request.setRawHeader("Authorization", authorization);
    // A redirection would carry the credentials to an address nobody typed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(TransferTimeoutMs);
    return request;
}

} // namespace

QString PhotoServiceUpload::DefaultAddress()
{
    const QString setting = qEnvironmentVariable("ORVANE_PHOTO_SERVICE_URL").trimmed();
    return setting.isEmpty() ? QStringLiteral("https://passerelle.orvane.example/api/zukshot/pushschooldata")
                             : setting;
}

QString PhotoServiceUpload::AddressRefusal(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !url.host().isEmpty())
        return {};
    return QStringLiteral(
        "Adresse refusée : elle doit commencer par https:// suivi du nom du serveur.\r\n"
        "Le nom d'utilisateur et le mot de passe ne sont envoyés que sur une connexion sécurisée.");
}

QByteArray PhotoServiceUpload::Authorization(const QString& login, const QString& password)
{
    return QByteArrayLiteral("Basic ") + (login + u':' + password).toUtf8().toBase64();
}

PhotoServiceUpload::Outcome PhotoServiceUpload::ReadAnswer(int status, const QByteArray& body)
{
    // A refused login or password is the user's own setting to correct, not
    // the supplier's fault: he is sent back to his connection settings.
    if (status == 401)
        return ConnectionFailure();
    if (status != 200) {
        const QString number = QString::number(status);
        return {MessageKind::Warning,
                QStringLiteral("Une erreur %1 est survenue.\r\nVeuillez vérifier/contacter votre fournisseur.\r\n")
                        .arg(number)
                    + number + QStringLiteral("\r\n") + QString::fromUtf8(body).left(ShownBodyLength)};
    }
    const QJsonDocument answer = QJsonDocument::fromJson(body);
    const QJsonValue code = answer.object().value(QLatin1String("code"));
    const QJsonValue errorMessage = answer.object().value(QLatin1String("errormsg"));
    if (!answer.isObject() || code.isUndefined() || errorMessage.isUndefined())
        return ConnectionFailure();
    // The service may give its code as a number or as a text.
    if (code.toVariant().toString() == QLatin1String("0"))
        return {MessageKind::Plain, QStringLiteral("La liste des classes a été transmise au serveur ZUK avec succès")};
    return {MessageKind::Error, QStringLiteral("Une erreur est survenue pendant l'envoie de la liste des classe.\r\n")
                                    + errorMessage.toVariant().toString()};
}

PhotoServiceUpload::Outcome PhotoServiceUpload::ConnectionFailure()
{
    return {MessageKind::Error, QStringLiteral("Une erreur est survenue.\r\nVeuillez vérifier votre connexion "
                                               "internet ou vos paramètres de connexion")};
}

PhotoServiceUpload::PhotoServiceUpload(QSslConfiguration tls) : m_tls(std::move(tls))
{
    // Whatever configuration is given, the server must prove who it is.
    m_tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
}

PhotoServiceUpload::Outcome PhotoServiceUpload::Send(const QString& address, const QString& login,
                                                     const QString& password, const QByteArray& body) const
{
    const QString refusal = AddressRefusal(address);
    if (!refusal.isEmpty())
        return {MessageKind::Error, refusal};

    QNetworkAccessManager manager;
    // No handler of sslErrors: a certificate that does not verify ends the
    // request before anything is sent.
    QNetworkReply* reply = manager.post(postRequest(QUrl(address), m_tls, Authorization(login, password)), body);
    QEventLoop waiting;
    QObject::connect(reply, &QNetworkReply::finished, &waiting, &QEventLoop::quit);
    if (!reply->isFinished())
        waiting.exec(QEventLoop::ExcludeUserInputEvents);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const Outcome outcome = status.isValid() ? ReadAnswer(status.toInt(), reply->readAll()) : ConnectionFailure();
    reply->deleteLater();
    return outcome;
}
