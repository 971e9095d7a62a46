/*
 * Reads, checks and writes the year's expense categories (catcharge rows) for the category form.
 * Liste, Verifier, Lire, CommeListe, EstUtilisee and Depense only read. Ajouter, Modifier and
 * Supprimer first require the session's right to write expenses, then run their SQL inside a
 * SaveCall, Ajouter and Modifier only after a GuardedWrite door has checked the label. Lire and
 * CommeListe build the RecordAsRead that Modifier and Supprimer take, so a category is read or
 * listed before it is changed or deleted. Verifier calls Depense to keep a ceiling above what was
 * already spent.
 */
#include "expenses/CategoriesCharge.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/writes/RecordReferences.h"
#include "data/KVDataModuleU.h"
#include "data/YearStatements.h"
#include "data/text/NameRules.h"
#include "expenses/ExpenseRights.h"
#include "expenses/ExpenseSearch.h"
#include "expenses/UniteCCategorieCharge.h"
#include "data/ListOrder.h"
#include "data/RecordLock.h"
#include "data/SchoolRecord.h"

namespace {

using YearStatements::run;

// Returned by Verifier when TakenByAnother finds the label on another category; the \r starts a
// new line after the first sentence.
const QString duplicateLabel =
    QStringLiteral("Opération annulée.\rIl existe déjà une catégorie de charge avec ce libellé.");


} // namespace

SqlResult CategoriesCharge::Liste(const QString& recherche, const QString& trisens)
{
    // Consommation is the amount spent as a percentage of the ceiling, e.g. 150 spent under a
    // ceiling of 600 gives 25; a ceiling of 0 means no ceiling and gives 0, so nothing is divided
    // by zero. COALESCE turns a category with nothing spent into 0.
    QString sql = QStringLiteral(
        "SELECT lib, plafond_depense, COALESCE(GET_DEPENSE_CATEGORIE(id), 0) AS total_depense, "
        "IF(plafond_depense != 0, (COALESCE(GET_DEPENSE_CATEGORIE(id), 0) / plafond_depense) * 100.0, 0) "
        "AS consommation, id FROM catcharge ");
    QVariantList values;
    // LabelSearchCondition appends its bound values to values; when it returns no condition, every
    // category is listed.
    const QString condition = LabelSearchCondition(QStringLiteral("lib"), recherche, values);
    if (!condition.isEmpty())
        sql += QStringLiteral("WHERE ") + condition + QStringLiteral(" ");
    return run(sql + QStringLiteral("ORDER BY lib ") + SqlSortDirection(trisens), values);
}

QString CategoriesCharge::Verifier(const QString& lib, Cents plafond, int idExclu)
{
    if (NameMissing(lib))
        return QStringLiteral("Veuillez saisir un libellé pour la catégorie de charge.");
    // 0 is "no ceiling"; otherwise the ceiling may not fall below what was spent.
    if (plafond < 0 || (plafond != 0 && idExclu != 0 && plafond < Depense(idExclu)))
        return QStringLiteral("Le plafond des dépenses pour cette categorie de charge n'est pas valide.");
    // Every label is read and compared in TakenByAnother, which leaves out the row whose id is
    // idExclu, so a modified category may keep its own label while a new one (0) is checked
    // against all.
    const SqlResult rows = run(QStringLiteral("SELECT id, lib FROM catcharge"));
    return TakenByAnother(rows, QStringLiteral("id"), idExclu, QStringLiteral("lib"), lib) ? duplicateLabel : QString();
}

int CategoriesCharge::Ajouter(const UserSession& session, const QString& lib, Cents plafond)
{
    RequireExpenseWrite(session);
    // The door checks the label is unique before the INSERT; the label is stored trimmed, the
    // ceiling converted from cents by FromCents, and the new id comes back as the SaveCall's key
    // string, turned into an int.
    return SaveCall(Write::ChargeCategoryCreation, session.Login)
        .Run([&](GuardedWrite& door) {
            door.Named({lib}).Unique(QStringLiteral("lib"), lib).Enter();
            return run(QStringLiteral("INSERT INTO catcharge (lib, plafond_depense) VALUES (?, ?)"),
                       {lib.trimmed(), FromCents(plafond)})
                .lastInsertId.toString();
        })
        .key.toInt();
}

RecordAsRead CategoriesCharge::Lire(int id)
{
    return RecordAsRead::Read(SchoolRecord::ChargeCategory(id),
                              {QStringLiteral("lib"), QStringLiteral("plafond_depense")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("cette catégorie de charge")));
}

void CategoriesCharge::Modifier(const UserSession& session, const RecordAsRead& categorie, const QString& lib,
                                Cents plafond)
{
    RequireExpenseWrite(session);
    SaveCall(Write::ChargeCategoryEdit, session.Login).Run([&](GuardedWrite& door) {
        // Replacing(categorie) makes the write compare with the category as read, and Unique
        // leaves out its own key so an unchanged label passes.
        door.Named({lib})
            .Replacing(categorie)
            .Unique(QStringLiteral("lib"), lib, categorie.key())
            .Enter();
        run(QStringLiteral("UPDATE catcharge SET lib = ?, plafond_depense = ? WHERE id = ?"),
            {lib.trimmed(), FromCents(plafond), categorie.key()});
    });
}

bool CategoriesCharge::EstUtilisee(int id)
{
    // In use as long as RecordReferences still finds the category named by some row.
    return !RecordReferences::StillNamed(QStringLiteral("catcharge"), id, QStringLiteral("cette catégorie")).isEmpty();
}

RecordAsRead CategoriesCharge::CommeListe(const SqlRow& ligne)
{
    return RecordAsRead::Listed(SchoolRecord::ChargeCategory(ligne.value(QStringLiteral("id"))),
                                {QStringLiteral("lib"), QStringLiteral("plafond_depense")},
                                QStringLiteral("cette catégorie de charge"), ligne);
}

bool CategoriesCharge::Supprimer(const UserSession& session, const RecordAsRead& liste)
{
    RequireExpenseWrite(session);
    const int id = liste.key().toInt();
    // DeleteUnlessRefused runs EstUtilisee again before the DELETE and yields true when it
    // refuses, so the negation makes Supprimer return true only when the row was deleted.
    return !SaveCall(Write::ChargeCategoryDeletion, session.Login)
                .DeleteUnlessRefused<bool>(liste,
        [&] { return EstUtilisee(id); }, [&] { run(QStringLiteral("DELETE FROM catcharge WHERE id = ?"), {id}); });
}

Cents CategoriesCharge::Depense(int id)
{
    // Converts getDepensePerCategorie's amount to cents, the unit Verifier compares the ceiling
    // in.
    return ToCents(getDepensePerCategorie(id));
}
