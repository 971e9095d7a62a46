#pragma once

#include <QString>

// The two users who together authorise a payment cancellation, and the switch
// that makes a cancellation need both of them (parameters of the year).
//
// Logins are compared as the accounts the server finds for them: the server
// matches logins without regard to case or accents, so two different texts
// ("jose", "José") can name one account, and only the stored login tells.
class DoubleAuthentication {
public:
    static inline const QString User1Key = QStringLiteral("CALVORINE_CANCEL_PAYEMENT_USER1");
    static inline const QString User2Key = QStringLiteral("CALVORINE_CANCEL_PAYEMENT_USER2");
    static inline const QString SwitchKey =
        QStringLiteral("CALVORINE_CANCEL_PAYEMENT_DOUBLE_AUTHENTICATION");

    // True when the two passwords are those of the two designated users, in
    // either order (the first box may hold either one's), both being active
    // accounts and two different ones. Passwords are tested as typed (blanks
    // included).
    static bool Validate(const QString& annee, const QString& firstPassword,
                         const QString& secondPassword);

    // The stored login of the active account the server finds for a login;
    // empty when there is none.
    static QString ActiveAccount(const QString& annee, const QString& login);
    static bool IsActiveLogin(const QString& annee, const QString& login);
    // Whether two logins name one and the same account of the year.
    static bool SameAccount(const QString& annee, const QString& first, const QString& second);

    // Whether the switch is on for the year.
    static bool IsSwitchedOn(const QString& annee);
    // Whether a parameter is one that changes who may authorise a cancellation.
    static bool IsGuardedKey(const QString& key);
};
