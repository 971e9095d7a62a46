/*
 * Lists expense lines joined to their charge, expense and category, filtered and sorted, and makes
 * the two changes a line allows. A write names its line through a RecordAsRead on the amount and
 * the charge. That record is either read afresh (LigneLue) or built from a listed row
 * (LigneMontree). The guarded write compares it under the line's lock before the UPDATE or DELETE
 * runs.
 */
#include "expenses/ConsultationDepenses.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/KVDataModuleU.h"
#include "data/YearStatements.h"
#include "expenses/ExpenseRights.h"
#include "data/ListOrder.h"
#include "data/RecordLock.h"
#include "platform/sql/AppError.h"
#include "platform/sql/SqlRunner.h"

namespace {

using YearStatements::run;

// Lines equal on every key keep the order they were entered in.
QString ordre(const QString& trich, const QString& trisens)
{
    // Only the chosen key takes the direction; the tie-breakers stay ascending, with
    // id_lignedepense last so no two rows tie. E.g. "date_depense" with "desc" gives the newest
    // dates first, then charges A to Z.
    const QString sens = SqlSortDirection(trisens);
    if (trich == QStringLiteral("nom_charge"))
        return QStringLiteral("ORDER BY nom_charge %1, mtant ASC, nom_categorie ASC, date_depense ASC, id_lignedepense ASC").arg(sens);
    if (trich == QStringLiteral("nom_categorie"))
        return QStringLiteral("ORDER BY nom_categorie %1, mtant ASC, nom_charge ASC, date_depense ASC, id_lignedepense ASC").arg(sens);
    if (trich == QStringLiteral("date_depense"))
        return QStringLiteral("ORDER BY date_depense %1, nom_charge ASC, nom_categorie ASC, mtant ASC, id_lignedepense ASC").arg(sens);
    return QStringLiteral("ORDER BY mtant %1, nom_charge ASC, nom_categorie ASC, date_depense ASC, id_lignedepense ASC").arg(sens);
}

// Built once; AnnulerLigne compares a lock failure's message with it to tell a vanished line from
// other errors.
const QString ligneSupprimee = RecordLock::DeletedElsewhere(QStringLiteral("Cette ligne de dépense"), true);
// A change of amount or charge made elsewhere since the line was read refuses the write.
const QStringList ligneColonnes{QStringLiteral("mtant"), QStringLiteral("id_charge")};

RecordLock ligne(const QVariant& id)
{
    return {QStringLiteral("lignedepense"), QStringLiteral("id"), id, ligneSupprimee};
}

QString ligneModifiee()
{
    return RecordAsRead::ChangedElsewhere(QStringLiteral("cette ligne de dépense"));
}

} // namespace

SqlResult ConsultationDepenses::Liste(const Filtre& filtre)
{
    // WHERE 1 lets each filter be appended as "AND ...", and each value is appended in the same
    // order as its ? in the text.
    QString sql = QStringLiteral(
        "SELECT LD.id AS id_lignedepense, LD.mtant, C.lib AS nom_charge, CC.lib AS nom_categorie, "
        "D.date_depense, LD.id_charge, LD.id_depense, D.numero_depense "
        "FROM lignedepense LD INNER JOIN charge C ON C.id = LD.id_charge "
        "INNER JOIN depense D ON D.id = LD.id_depense INNER JOIN catcharge CC ON CC.id = C.id_categorie "
        "WHERE 1 ");
    QVariantList values;
    if (!filtre.nomCharge.trimmed().isEmpty()) {
        // Under 128 characters the text is a prefix, its wildcards escaped before "%" is added; a
        // longer text matches only an equal label.
        if (filtre.nomCharge.size() < 128) {
            sql += QStringLiteral("AND C.lib LIKE ? ");
            values.append(EscapeLikePattern(filtre.nomCharge) + QStringLiteral("%"));
        } else {
            sql += QStringLiteral("AND C.lib = ? ");
            values.append(filtre.nomCharge);
        }
    }
    if (!filtre.numeroDepense.trimmed().isEmpty()) {
        sql += QStringLiteral("AND D.numero_depense LIKE ? ");
        values.append(QStringLiteral("%") + EscapeLikePattern(filtre.numeroDepense.trimmed()) + QStringLiteral("%"));
    }
    if (filtre.idCategorie > 0) {
        sql += QStringLiteral("AND CC.id = ? ");
        values.append(filtre.idCategorie);
    }
    // A period with only one bound set filters nothing on dates.
    if (filtre.debut && filtre.fin) {
        sql += QStringLiteral("AND D.date_depense BETWEEN ? AND ? ");
        values << *filtre.debut << *filtre.fin;
    }
    return run(sql + ordre(filtre.trich, filtre.trisens), values);
}

std::optional<RecordAsRead> ConsultationDepenses::LigneLue(int idLigneDepense)
{
    return RecordAsRead::Find(ligne(idLigneDepense), ligneColonnes, ligneModifiee());
}

RecordAsRead ConsultationDepenses::LigneMontree(const SqlResult& liste, int row)
{
    return RecordAsRead::AsShown(ligne(liste.value(row, QStringLiteral("id_lignedepense"))), ligneColonnes,
                                 ligneModifiee(),
                                 {liste.value(row, QStringLiteral("mtant")), liste.value(row, QStringLiteral("id_charge"))});
}

void ConsultationDepenses::ModifierMontant(const UserSession& session, const RecordAsRead& ligneLue, Cents montant)
{
    RequireExpenseWrite(session);
    // Checked before the transaction, so a zero or negative amount opens no write.
    if (montant <= 0)
        throw AppError(QStringLiteral("La valeur saisie est incorrecte."));
    SaveCall(Write::ExpenseLineAmount, session.Login).Run([&](GuardedWrite& door) {
        // Enter takes the line's lock and refuses a line that is gone or no longer as read, before
        // the UPDATE.
        door.Replacing(ligneLue).Enter();
        run(QStringLiteral("UPDATE lignedepense SET mtant = ? WHERE id = ?"), {FromCents(montant), ligneLue.key()});
    });
}

void ConsultationDepenses::AnnulerLigne(const UserSession& session, const RecordAsRead& ligneLue)
{
    RequireExpenseWrite(session);
    SaveCall(Write::ExpenseLineCancellation, session.Login).Run([&](GuardedWrite& door) {
        const GuardedWrite& guard = door.Replacing(ligneLue);
        try {
            // Only the deleted-elsewhere message becomes DejaAnnulee; a changed line or any other
            // error is rethrown unchanged.
            guard.Enter();
        } catch (const AppError& error) {
            // Gone: cancelled at another desk, and told as such.
            if (error.message() == ligneSupprimee)
                throw AppError(DejaAnnulee);
            throw;
        }
        run(QStringLiteral("DELETE FROM lignedepense WHERE id = ?"), {ligneLue.key()});
    });
}
