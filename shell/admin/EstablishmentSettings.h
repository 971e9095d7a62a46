#pragma once

#include "data/RecordAsRead.h"
#include "platform/sql/SqlResult.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The establishment's identity (table configuration, one row) as its form
// reads, checks and writes it. Texts are keyed by column name.
class EstablishmentSettings {
public:
    // The age limits of a new student the form shows while none is stored;
    // the first-run wizard stores them, so that those shown are those applied.
    static constexpr int DefaultAgeMin = 8;
    static constexpr int DefaultAgeMax = 30;

    // The text columns the form writes, in the order of the statement.
    static const QStringList& SavedTextColumns();

    // The row with every column the form shows (none when the table is empty).
    static SqlResult Read();

    // The messages of the failed checks, one per line; empty when all pass.
    static QString CheckMessages(const QHash<QString, QString>& texts, const QString& session);
    // A school year code: nine characters "aaaa/bbbb" with bbbb = aaaa + 1.
    static bool CheckSession(const QString& session);

    // The row's saved columns as the form read them; none when the table is empty.
    static std::optional<RecordAsRead> ReadAsStored();
    // Updates the row: texts trimmed (the ages as numbers) and both pictures,
    // then the identity parameters copied from it (to be run in one
    // transaction). A row read by the form is first locked and compared:
    // another workstation's change since (RecordChangedElsewhere) or its
    // deletion (AppError) writes nothing.
    // The saver, login, must still be active and hold "Paramètres globaux"
    // as stored; a row another desk stored first on a year the form found
    // without one is not written over either.
    static void Save(const QString& login, const QHash<QString, QString>& texts, const QByteArray& logo,
                     const QByteArray& signature, const std::optional<RecordAsRead>& read);

    static inline const QString Subject = QStringLiteral("l'identité de l'établissement");
};
