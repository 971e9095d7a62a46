#pragma once

#include <QString>

// The two users who together authorise a payment cancellation, and the switch
// that makes a cancellation need both of them (parameters of the year).
class DoubleAuthentication {
public:
    static inline const QString User1Key = QStringLiteral("CALVORINE_CANCEL_PAYEMENT_USER1");
    static inline const QString User2Key = QStringLiteral("CALVORINE_CANCEL_PAYEMENT_USER2");
    static inline const QString SwitchKey =
        QStringLiteral("CALVORINE_CANCEL_PAYEMENT_DOUBLE_AUTHENTICATION");

    // True when the first password is the first designated user's and the
    // second the second's, both being active accounts and two different ones.
    // Passwords are tested as typed (blanks included).
    static bool Validate(const QString& annee, const QString& firstPassword,
                         const QString& secondPassword);

    // Whether a login is an active account of the year.
    static bool IsActiveLogin(const QString& annee, const QString& login);
    static bool SameLogin(const QString& first, const QString& second);

private:
    static bool accepts(const QString& annee, const QString& login, const QString& password);
};
