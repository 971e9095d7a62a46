#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class SqlResult;

// What a printed receipt reads: the receipt with its student, class and bank,
// its fee lines, and the title the school may have set for receipts.
namespace ReceiptQueries {

// The receipt of that number with its student (mat, nom, pnom, nomp, sexe,
// dnais, lnais), class (classe, LIB), amounts, date, heure, etat, cashier and
// bank; no row when the number does not exist.
SqlResult LoadReceipt(const QString& numero);

// The receipt's fee lines in the order they were written: ID (the fee),
// LIBELLE, Montant (catalogue amount), OPTIONNEL, PRIORITE, Reduction,
// MONTANT_DEJA_VERSE, MONTANT_DU_VERSEMENT, SOLDE, date, heure, plus
// deja_verse_frais: what the student's other valid receipts paid on the fee,
// those recorded after this one included, so that a copy printed later shows
// what is left at that time.
QList<QVariantMap> LoadReceiptLines(const QString& numero, const QString& matricule);

// The title stored for receipts (parametre_etat.titre_recu of its first
// row); none when there is no row or the title is NULL.
std::optional<QString> StoredReceiptTitle();

// Key of the computed already-paid amount of a line.
inline const QString AlreadyPaidOnFee = QStringLiteral("deja_verse_frais");

} // namespace ReceiptQueries
