#pragma once

#include <QSslCertificate>
#include <QSslKey>

// A certificate authority made for one test run and a server certificate it
// issued for localhost and 127.0.0.1. Nothing outside the test trusts it.
struct TestCertificates {
    QSslCertificate authority;
    QSslCertificate server;
    QSslKey serverKey;

    static TestCertificates Issue(const QByteArray& authorityName);
};
