#include "expenses/EnregistrementDepense.h"
#include "data/DataTransaction.h"
#include "data/KVDataModuleU.h"
#include "expenses/ExpenseRights.h"
#include "platform/sql/AppError.h"

namespace {

const QString numeroObligatoire = QStringLiteral("Le numéro de la dépense est obligatoire et doit être unique");
const QString numeroPris = QStringLiteral("Il existe déjà une dépense portant ce même numéro");
const int duplicateKey = 1062;

SqlResult run(const QString& sql, const QVariantList& values = {})
{
    return KVDataModule->Year().run(sql, values);
}

bool numeroExiste(const QString& numero)
{
    return !run(QStringLiteral("SELECT numero_depense FROM depense WHERE numero_depense = ?"), {numero}).isEmpty();
}

// The lines worth writing: an amount of 0 is no expense.
QList<LigneSaisie> lignesNonNulles(const QList<LigneSaisie>& lignes)
{
    QList<LigneSaisie> kept;
    for (const LigneSaisie& ligne : lignes) {
        if (ligne.montant != 0)
            kept.append(ligne);
    }
    return kept;
}

int ecrire(const QString& numero, const QDate& date, const QList<LigneSaisie>& lignes)
{
    const int id = run(QStringLiteral("INSERT INTO depense (numero_depense, date_depense) VALUES (?, ?)"),
                       {numero, date})
                       .lastInsertId.toInt();
    QString sql = QStringLiteral("INSERT INTO lignedepense (id_charge, id_depense, mtant) VALUES ");
    QVariantList values;
    for (int i = 0; i < lignes.size(); ++i) {
        sql += (i == 0 ? QStringLiteral("(?, ?, ?)") : QStringLiteral(", (?, ?, ?)"));
        values << lignes[i].idCharge << id << FromCents(lignes[i].montant);
    }
    run(sql, values);
    return id;
}

} // namespace

EnregistrementDepense::Resultat EnregistrementDepense::Enregistrer(const UserSession& session, const QString& numero,
                                                                   const QDate& date,
                                                                   const QList<LigneSaisie>& lignes)
{
    RequireExpenseWrite(session);
    Resultat resultat;
    const QString numeroSaisi = numero.trimmed();
    const QList<LigneSaisie> aEcrire = lignesNonNulles(lignes);
    if (numeroSaisi.isEmpty())
        resultat.refus = numeroObligatoire;
    else if (numeroExiste(numeroSaisi))
        resultat.refus = numeroPris;
    else if (aEcrire.isEmpty())
        resultat.refus = QStringLiteral("Aucune dépense saisie");
    if (!resultat.refus.isEmpty())
        return resultat;
    try {
        RunInTransaction([&] { resultat.idDepense = ecrire(numeroSaisi, date, aEcrire); });
    } catch (const AppError& error) {
        // Another workstation took the number between our check and our insert.
        if (error.serverCode() != duplicateKey)
            throw;
        resultat.refus = numeroPris;
    }
    return resultat;
}
