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
// bank, and the class and language it printed when it was written
// (classe_imprimee, langue_imprimee; NULL on a receipt written before they
// were kept); no row when the number does not exist.
SqlResult LoadReceipt(const QString& numero);

// The receipt's fee lines in the order they were written: ID (the fee),
// LIBELLE (as the receipt printed it, or as the fee is named now on a
// receipt written before labels were kept), Montant (catalogue amount), OPTIONNEL, PRIORITE, Reduction,
// MONTANT_DEJA_VERSE, MONTANT_DU_VERSEMENT, SOLDE, date, heure. The already
// paid and remaining amounts are those written with the receipt, so that a
// copy printed later, or of a cancelled receipt, reads as its original did.
QList<QVariantMap> LoadReceiptLines(const QString& numero, const QString& matricule);

// The title stored for receipts (parametre_etat.titre_recu of its first
// row); none when there is no row or the title is NULL.
std::optional<QString> StoredReceiptTitle();

} // namespace ReceiptQueries
