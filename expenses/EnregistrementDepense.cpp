#include "expenses/EnregistrementDepense.h"
#include "data/KVDataModuleU.h"
#include "data/YearStatements.h"
#include "data/LostReplyOutcome.h"
#include "data/SchoolRecord.h"
#include "data/writes/DuplicateKey.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "expenses/ExpenseRights.h"
#include "platform/sql/AppError.h"

#include <set>

namespace {

const QString numeroObligatoire = QStringLiteral("Le numéro de la dépense est obligatoire et doit être unique");
const QString numeroPris = QStringLiteral("Il existe déjà une dépense portant ce même numéro");
// Numbers drawn again, at most, when other workstations keep taking them.
const int numberAttempts = 3;

using YearStatements::run;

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

int ecrire(GuardedWrite& guard, const QString& numero, const QDate& date, const QList<LigneSaisie>& lignes)
{
    // The account as stored, and each charge listed when the form opened still
    // there (a line naming a deleted one would be missing from every statement
    // by charge), its deletion waiting for us.
    std::set<int> charges;
    for (const LigneSaisie& ligne : lignes)
        charges.insert(ligne.idCharge);
    for (int idCharge : charges)
        guard.Naming(SchoolRecord::Charge(idCharge));
    guard.Enter();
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

int idOf(const QString& numero)
{
    return run(QStringLiteral("SELECT id FROM depense WHERE numero_depense = ?"), {numero}).value(0, 0).toInt();
}

// What the server holds of a save it had stored before.
EnregistrementDepense::Resultat storedBefore(const MarkedSaveOutcome& outcome)
{
    EnregistrementDepense::Resultat resultat;
    resultat.how = outcome.how;
    resultat.numero = outcome.key;
    resultat.idDepense = idOf(outcome.key);
    return resultat;
}

// Saves the expense under resultat.numero in one transaction with its mark;
// false, with nothing kept, when another workstation saved that number
// between our check and our insert.
bool saveUnlessNumberTaken(EnregistrementDepense::Resultat& resultat, const QDate& date,
                           const QList<LigneSaisie>& lignes, const SaveCall& call)
{
    try {
        const MarkedSaveOutcome outcome = call.Run([&](GuardedWrite& door) {
            resultat.idDepense = ecrire(door, resultat.numero, date, lignes);
            return resultat.numero;
        });
        if (outcome.how != MarkedSaveOutcome::How::Saved)
            resultat = storedBefore(outcome);
        return true;
    } catch (const AppError& error) {
        if (!IsDuplicateKey(error))
            throw;
        resultat.idDepense = 0;
        return false;
    }
}

} // namespace

EnregistrementDepense::Resultat EnregistrementDepense::Enregistrer(const UserSession& session, const QString& numero,
                                                                   const QDate& date,
                                                                   const QList<LigneSaisie>& lignes,
                                                                   const std::function<QString()>& drawAnother,
                                                                   const QString& mark)
{
    RequireExpenseWrite(session);
    const QString workMark = mark.isEmpty() ? LostReplyOutcome::NewMark() : mark;
    SaveCall call(Write::ExpenseCreation, session.Login);
    call.OfWork(workMark, QStringLiteral("Avant de l'enregistrer à nouveau, cherchez-la dans Dépenses > Consulter."));
    // A second try of an expense stored before is no number taken.
    if (const std::optional<MarkedSaveOutcome> before = FindSavedBefore(workMark))
        return storedBefore(*before);
    Resultat resultat;
    resultat.numero = numero.trimmed();
    const QList<LigneSaisie> aEcrire = lignesNonNulles(lignes);
    if (resultat.numero.isEmpty())
        resultat.refus = numeroObligatoire;
    else if (!drawAnother && numeroExiste(resultat.numero))
        resultat.refus = numeroPris;
    else if (aEcrire.isEmpty())
        resultat.refus = QStringLiteral("Aucune dépense saisie");
    if (!resultat.refus.isEmpty())
        return resultat;
    for (int attempt = 1;; ++attempt) {
        // A number the form proposed that another workstation took meanwhile
        // is drawn again; one the user typed is his to change.
        if (drawAnother && numeroExiste(resultat.numero))
            resultat.numero = drawAnother();
        if (saveUnlessNumberTaken(resultat, date, aEcrire, call))
            return resultat;
        if (!drawAnother || attempt == numberAttempts) {
            resultat.refus = numeroPris;
            return resultat;
        }
    }
}

QString EnregistrementDepense::Enregistree(const QString& numero)
{
    return QStringLiteral("la dépense a bien été enregistrée sous le numéro %1.").arg(numero);
}
