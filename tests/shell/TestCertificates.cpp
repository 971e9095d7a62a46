/*
 * Builds, with OpenSSL, a throwaway certificate authority and a server certificate it signs, then
 * converts both and the server key to Qt types. Issue makes a P-256 key and a self-signed
 * authority with serial 1, then a second key and a localhost certificate with serial 2 signed by
 * the authority. Steps that can fail go through check, which throws std::runtime_error naming the
 * step. OpenSSL objects are held in unique_ptr with their free functions, so they are released on
 * every path, including a throw.
 */
#include "shell/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

Key newKey()
{
    // EVP_EC_gen returns null on failure, which check turns into an exception.
    Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    check(key != nullptr, "key");
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The issuer and subject are set in the context so that "hash" and "keyid:always" can be
    // computed from their keys. For a self-signed certificate both are the same certificate.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// Signed by the issuer's key, or by its own key when there is no issuer.
Certificate newCertificate(EVP_PKEY* key, const QByteArray& commonName, X509* issuer, EVP_PKEY* issuerKey,
                           long serial)
{
    Certificate certificate(X509_new(), &X509_free);
    X509* x = certificate.get();
    // Version value 2 is X.509 v3, the version that carries extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
    // The certificate is valid from one hour in the past until one day ahead.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME* subject = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.constData()), -1, -1, 0);
    // With no issuer, the issuer name is the certificate's own subject, which makes it
    // self-signed.
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : subject);
    X509* signer = issuer ? issuer : x;
    addExtension(x, signer, NID_subject_key_identifier, "hash");
    // The issued certificate is a non-CA server certificate for localhost and 127.0.0.1. The
    // authority is a CA allowed to sign certificates and CRLs.
    if (issuer) {
        addExtension(x, signer, NID_authority_key_identifier, "keyid:always");
        addExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(x, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(x, signer, NID_ext_key_usage, "serverAuth");
        addExtension(x, signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    } else {
        addExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // The certificate is signed with SHA-256, by the issuer's key when one is given and otherwise
    // by its own key.
    check(X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return certificate;
}

QByteArray pem(const std::function<int(BIO*)>& write)
{
    // The PEM is written into a memory BIO. The pointer from BIO_get_mem_data points into the
    // BIO's buffer, and QByteArray copies those bytes before the BIO is freed.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    check(write(bio.get()) > 0, "pem");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, int(size));
}

QSslCertificate toQt(X509* certificate)
{
    return QSslCertificate(pem([certificate](BIO* bio) { return PEM_write_bio_X509(bio, certificate); }));
}

} // namespace

TestCertificates TestCertificates::Issue(const QByteArray& authorityName)
{
    const Key authorityKey = newKey();
    const Certificate authority = newCertificate(authorityKey.get(), authorityName, nullptr, nullptr, 1);
    const Key serverKey = newKey();
    const Certificate server =
        newCertificate(serverKey.get(), "localhost", authority.get(), authorityKey.get(), 2);
    // The server's private key is written as unencrypted PEM: no cipher and no passphrase.
    const QByteArray keyPem = pem([&serverKey](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    // The key is loaded as an elliptic-curve key from PEM, matching the P-256 key generated above.
    return {toQt(authority.get()), toQt(server.get()), QSslKey(keyPem, QSsl::Ec)};
}
