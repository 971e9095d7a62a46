/*
 * Reads, checks and writes the charges (charge rows, each tied to a catcharge category), plus a
 * category created by its label alone. Ajouter, Modifier, Supprimer and AjouterCategorie first
 * require the session's right to write expenses and run inside a SaveCall; except Supprimer, they
 * run their SQL after a GuardedWrite door checks the label as unique, for charges also naming the
 * chosen category and, when modifying, the charge as read. Lire and CommeListe build the
 * RecordAsRead that Modifier and Supprimer take. The regular flag is stored as 'O' or 'N'.
 */
#include "expenses/Charges.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/writes/RecordReferences.h"
#include "data/KVDataModuleU.h"
#include "data/YearStatements.h"
#include "data/text/NameRules.h"
#include "expenses/ExpenseRights.h"
#include "expenses/ExpenseSearch.h"
#include "data/ListOrder.h"
#include "data/RecordLock.h"
#include "data/SchoolRecord.h"

namespace {

using YearStatements::run;

// The character the charge's reguliere column holds: 'O' regular, 'N' occasional.
QString flag(bool reguliere)
{
    return reguliere ? QStringLiteral("O") : QStringLiteral("N");
}

} // namespace

SqlResult Charges::Liste(const QString& recherche, const QString& trich, const QString& trisens)
{
    // The aliases are the names the form's grid and CommeListe read; an INNER JOIN lists no charge
    // whose category row is missing.
    QString sql = QStringLiteral("SELECT C.id AS id_charge, C.lib AS nom_charge, T.lib AS nom_categorie, "
                                 "T.id AS id_categorie, C.reguliere "
                                 "FROM charge C INNER JOIN catcharge T ON C.id_categorie = T.id ");
    QVariantList values;
    const QString condition = LabelSearchCondition(QStringLiteral("C.lib"), recherche, values);
    if (!condition.isEmpty())
        sql += QStringLiteral("WHERE ") + condition + QStringLiteral(" ");
    const QString direction = SqlSortDirection(trisens);
    // Any other trich, "C.lib" included, sorts by charge label; the other label breaks ties,
    // always ascending, e.g. "nom_categorie" with desc gives ORDER BY T.lib DESC, C.lib ASC.
    if (trich == QStringLiteral("nom_categorie"))
        sql += QStringLiteral("ORDER BY T.lib ") + direction + QStringLiteral(", C.lib ASC");
    else
        sql += QStringLiteral("ORDER BY C.lib ") + direction + QStringLiteral(", T.lib ASC");
    return run(sql, values);
}

QString Charges::Verifier(const QString& lib, int idCategorie, int idExclu)
{
    if (NameMissing(lib))
        return QStringLiteral("Veuillez saisir l'intitulé de la charge.");
    // 0 or below means no category chosen, as the form passes when its list is empty.
    if (idCategorie <= 0)
        return QStringLiteral("Veuillez sélectionner la catégorie de la charge.");
    const SqlResult rows = run(QStringLiteral("SELECT id, lib FROM charge"));
    // TakenByAnother leaves out the row whose id is idExclu, so a modified charge may keep its
    // label.
    if (!TakenByAnother(rows, QStringLiteral("id"), idExclu, QStringLiteral("lib"), lib))
        return QString();
    // The wording only differs between a new charge (idExclu 0) and a modified one.
    return idExclu == 0 ? QStringLiteral("Il existe une charge portant ce nom.")
                        : QStringLiteral("Il existe une charge portant ce libellé.");
}

int Charges::Ajouter(const UserSession& session, const QString& lib, int idCategorie, bool reguliere)
{
    RequireExpenseWrite(session);
    // Set inside the closure from the insert id; the closure returns nothing for SaveCall to hand
    // back.
    int id = 0;
    SaveCall(Write::ChargeCreation, session.Login).Run([&](GuardedWrite& door) {
        // The chosen category is named to the door along with the label, before the INSERT.
        door.Named({lib})
            .Naming(SchoolRecord::ChargeCategory(idCategorie))
            .Unique(QStringLiteral("lib"), lib)
            .Enter();
        id = run(QStringLiteral("INSERT INTO charge (lib, id_categorie, reguliere) VALUES (?, ?, ?)"),
                 {lib.trimmed(), idCategorie, flag(reguliere)})
                 .lastInsertId.toInt();
    });
    return id;
}

RecordAsRead Charges::Lire(int id)
{
    return RecordAsRead::Read(SchoolRecord::Charge(id),
                              {QStringLiteral("lib"), QStringLiteral("id_categorie"), QStringLiteral("reguliere")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("cette charge")));
}

void Charges::Modifier(const UserSession& session, const RecordAsRead& charge, const QString& lib, int idCategorie,
                       bool reguliere)
{
    RequireExpenseWrite(session);
    SaveCall(Write::ChargeEdit, session.Login).Run([&](GuardedWrite& door) {
        // Replacing(charge) compares with the charge as read; Unique leaves out its own key.
        door.Named({lib})
            .Replacing(charge)
            .Naming(SchoolRecord::ChargeCategory(idCategorie))
            .Unique(QStringLiteral("lib"), lib, charge.key())
            .Enter();
        run(QStringLiteral("UPDATE charge SET lib = ?, id_categorie = ?, reguliere = ? WHERE id = ?"),
            {lib.trimmed(), idCategorie, flag(reguliere), charge.key()});
    });
}

bool Charges::EstUtilisee(int id)
{
    // In use as long as RecordReferences still finds the charge named by some row.
    return !RecordReferences::StillNamed(QStringLiteral("charge"), id, QStringLiteral("cette charge")).isEmpty();
}

RecordAsRead Charges::CommeListe(const SqlRow& ligne)
{
    // The list's nom_charge column stands for the record's lib; id_categorie and reguliere keep
    // their names.
    return RecordAsRead::Listed(SchoolRecord::Charge(ligne.value(QStringLiteral("id_charge"))),
                                {QStringLiteral("lib"), QStringLiteral("id_categorie"), QStringLiteral("reguliere")},
                                QStringLiteral("cette charge"), ligne,
                                {QStringLiteral("nom_charge"), QStringLiteral("id_categorie"),
                                 QStringLiteral("reguliere")});
}

bool Charges::Supprimer(const UserSession& session, const RecordAsRead& liste)
{
    RequireExpenseWrite(session);
    const int id = liste.key().toInt();
    // DeleteUnlessRefused yields true when EstUtilisee refuses, so Supprimer returns true only
    // when the row was deleted.
    return !SaveCall(Write::ChargeDeletion, session.Login)
                .DeleteUnlessRefused<bool>(liste, [&] { return EstUtilisee(id); },
                                                      [&] { run(QStringLiteral("DELETE FROM charge WHERE id = ?"), {id}); });
}

// Only for a new category: every stored label is compared through AnySameName, none left out, and
// no ceiling is checked.
QString Charges::VerifierCategorie(const QString& lib)
{
    if (NameMissing(lib))
        return QStringLiteral("Veuillez saisir un libellé pour la catégorie de charge.");
    QStringList labels;
    for (const QVariant& label : run(QStringLiteral("SELECT lib FROM catcharge")).column(QStringLiteral("lib")))
        labels << label.toString();
    return AnySameName(labels, lib)
               ? QStringLiteral("Opération annulée.\r\nIl existe déjà une catégorie de charge avec ce libellé.")
               : QString();
}

int Charges::AjouterCategorie(const UserSession& session, const QString& lib)
{
    // The door checks the label is unique before the INSERT, and the insert id comes back as the
    // SaveCall's key, turned into an int.
    RequireExpenseWrite(session);
    // The ceiling takes the column's default, 0: no ceiling.
    return SaveCall(Write::ChargeCategoryCreation, session.Login)
        .Run([&](GuardedWrite& door) {
            door.Named({lib}).Unique(QStringLiteral("lib"), lib).Enter();
            return run(QStringLiteral("INSERT INTO catcharge (lib) VALUES (?)"), {lib.trimmed()})
                .lastInsertId.toString();
        })
        .key.toInt();
}
