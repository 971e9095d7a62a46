#pragma once

#include <QString>
#include <QList>
#include <QStringList>

// Logins compared as they read (NameKey): "cоmmis1" typed with a Cyrillic о,
// or "Commis1", is the account "commis1", at its creation as at login, so
// that no second account can read as an existing one and no list or picker
// that shows logins shows two alike.
class AccountLogins {
public:
    // The stored logins that read as the typed one (blanks around it aside).
    static QStringList ReadingAs(const QString& typed);
    // The stored login a typed one opens: among those that read as it, the
    // one the server's collation finds equal (case and accents aside), else
    // the only one; the typed text itself when there is none, or several
    // that differ from it (twins stored before logins were compared so).
    static QString Resolve(const QString& typed);
    // The stored logins that read as another stored one (twins an earlier
    // version let in: "admin" and "ａdmin"), in groups, for the
    // administrator to see; each keeps logging in by its exact login, and
    // none is ever merged with another.
    static QList<QStringList> Twins();
};
