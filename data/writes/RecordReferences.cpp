#include "data/writes/RecordReferences.h"

#include "data/KVDataModuleU.h"
#include "data/writes/ReceiptCounter.h"
#include "platform/sql/AppError.h"

#include <algorithm>

namespace RecordReferences {

namespace {

using On = RecordReference::OnDeletion;

RecordReference ref(const char* table, const char* column, const char* record, const char* key, On on,
                    const QString& naming = {})
{
    return {QLatin1String(table), QLatin1String(column), QLatin1String(record), QLatin1String(key), on, naming};
}

} // namespace

const QList<RecordReference>& All()
{
    static const QList<RecordReference> references = {
        ref("parametres_values", "nom_parametre", "parametres", "nom", On::TakenAlong),
        ref("droits", "utilisateur", "utilisateur", "login", On::TakenAlong),
        ref("auth_frais", "login_utilisateur", "utilisateur", "login", On::TakenAlong),
        ref("journal", "utilisateur", "utilisateur", "login", On::Kept),
        ref("recu", "login_utilisateur", "utilisateur", "login", On::Kept),
        ref("eleve", "enregistre_par", "utilisateur", "login", On::Kept),
        ref("section", "id_langue", "langue", "id", On::Refuses, QStringLiteral("des sections y sont enseignées")),
        ref("classe", "id_langue", "langue", "id", On::Refuses, QStringLiteral("des classes y sont enseignées")),
        ref("niveau", "id_section", "section", "id", On::Refuses, QStringLiteral("des niveaux en font partie")),
        ref("classe", "niv", "niveau", "code", On::Refuses, QStringLiteral("des classes en font partie")),
        ref("frais_niveau", "code_niveau", "niveau", "code", On::Refuses,
            QStringLiteral("des frais y sont attachés ; retirez-les d'abord du niveau")),
        ref("niveau", "examen", "examens", "num", On::Refuses, QStringLiteral("des niveaux y mènent")),
        ref("examens_series", "num_examen", "examens", "num", On::TakenAlong),
        ref("eleve_examen", "num_examen", "examens", "num", On::Refuses,
            QStringLiteral("des élèves y sont candidats ; retirez-les d'abord de la liste des candidats")),
        ref("classe", "serie", "series", "num", On::Refuses, QStringLiteral("des classes y sont rattachées")),
        ref("examens_series", "num_serie", "series", "num", On::Refuses,
            QStringLiteral("des examens la proposent")),
        ref("eleve_examen", "num_serie", "series", "num", On::Refuses,
            QStringLiteral("des élèves y sont candidats")),
        ref("classe", "id_salle", "salle", "id", On::Refuses, QStringLiteral("des classes y ont cours")),
        ref("classe_lecon", "id_salle", "salle", "id", On::Refuses, QStringLiteral("des leçons y ont lieu")),
        ref("classe", "prof_titulaire", "personnel", "mat", On::Refuses, QStringLiteral("des classes l'ont pour titulaire")),
        ref("classe_matiere", "enseignant", "personnel", "mat", On::Refuses, QStringLiteral("des matières lui sont confiées")),
        ref("personnel", "id_grade", "grade", "id", On::Refuses, QStringLiteral("des membres du personnel l'ont")),
        ref("personnel", "id_fonction", "fonction", "id", On::Refuses, QStringLiteral("des membres du personnel l'ont")),
        ref("personnel", "dept", "departement", "num", On::Refuses, QStringLiteral("des membres du personnel en font partie")),
        ref("eleve", "mat", "personne", "mat", On::TakenAlong),
        ref("eleve", "idclasse", "classe", "code", On::Refuses, QStringLiteral("des élèves y sont inscrits")),
        ref("classe_matiere", "classe", "classe", "code", On::TakenAlong),
        // A class goes with its lessons, subjects and homework settings.
        ref("config_nb_devoir_seq", "classe", "classe", "code", On::TakenAlong),
        ref("classe_lecon", "code_classe", "classe", "code", On::TakenAlong),
        ref("moyenne_seq", "classe", "classe", "code", On::Kept),
        ref("moyenne_trim", "classe", "classe", "code", On::Kept),
        ref("moyenne_an", "classe", "classe", "code", On::Kept),
        ref("eleve", "id_groupeeleve", "groupeeleve", "id_groupeeleve", On::Refuses,
            QStringLiteral("des élèves en sont membres")),
        ref("tranche_eleve", "mat_eleve", "eleve", "mat", On::TakenAlong),
        ref("eleve_examen", "mat_eleve", "eleve", "mat", On::TakenAlong),
        ref("recu", "mat_eleve", "eleve", "mat", On::TakenAlong),
        ref("reduction_frais", "mat_eleve", "eleve", "mat", On::TakenAlong),
        ref("solde_eleve_frais", "mat_eleve", "eleve", "mat", On::TakenAlong),
        ref("photos", "matricule", "eleve", "mat", On::TakenAlong),
        ref("note", "eleve", "eleve", "mat", On::TakenAlong),
        ref("notes_sequentielles", "eleve", "eleve", "mat", On::TakenAlong),
        ref("decision", "mat", "eleve", "mat", On::TakenAlong),
        ref("moyenne_seq", "eleve", "eleve", "mat", On::TakenAlong),
        ref("moyenne_trim", "eleve", "eleve", "mat", On::TakenAlong),
        ref("moyenne_an", "eleve", "eleve", "mat", On::TakenAlong),
        ref("moyenne_evaluation", "MATRICULE_ELEVE", "eleve", "mat", On::TakenAlong),
        ref("sanction", "eleve", "eleve", "mat", On::TakenAlong),
        ref("absenceelv", "eleve", "eleve", "mat", On::TakenAlong),
        ref("derogation", "eleve", "eleve", "mat", On::TakenAlong),
        ref("sms", "mat_eleve", "eleve", "mat", On::TakenAlong),
        ref("tranche", "id_frais", "frais", "id", On::TakenAlong),
        ref("frais_niveau", "id_frais", "frais", "id", On::Refuses, QStringLiteral("des niveaux l'ont")),
        ref("auth_frais", "id_frais", "frais", "id", On::TakenAlong),
        ref("reduction_frais", "id_frais", "frais", "id", On::Refuses, QStringLiteral("des élèves y ont une réduction")),
        ref("solde_eleve_frais", "id_frais", "frais", "id", On::TakenAlong),
        ref("tranche_eleve", "id_tranche", "tranche", "id", On::Refuses, QStringLiteral("des élèves la doivent")),
        ref("recu", "id_banque", "banque", "id", On::Refuses, QStringLiteral("des versements y ont été déposés")),
        // A receipt goes only with its student, and only once cancelled: its
        // lines and payment rows go with it.
        ref("recu_frais", "numero_recu", "recu", "numero", On::TakenAlong),
        ref("versement", "numero_recu", "recu", "numero", On::TakenAlong),
        ref("recu_frais", "id_frais_niveau", "frais_niveau", "id", On::Refuses,
            QStringLiteral("des versements y sont rattachés")),
        ref("versement", "id_tranche_eleve", "tranche_eleve", "id", On::Refuses,
            QStringLiteral("des versements y sont rattachés")),
        // Kept by the triggers, which count its sums again when the row goes.
        ref("verse_tranche_eleve", "id_tranche_eleve", "tranche_eleve", "id", On::Kept),
        ref("reduction_frais", "id_motif", "motif_reduction", "id", On::Refuses,
            QStringLiteral("des réductions le citent")),
        ref("charge", "id_categorie", "catcharge", "id", On::Refuses, QStringLiteral("des charges en font partie")),
        ref("lignedepense", "id_charge", "charge", "id", On::Refuses, QStringLiteral("des dépenses la citent")),
        ref("lignedepense", "id_depense", "depense", "id", On::TakenAlong),
        ref("proportion_devoirs", "idconfig", "config_nb_devoir_seq", "id", On::TakenAlong),
        ref("note", "id_proportion", "proportion_devoirs", "id", On::Refuses, QStringLiteral("des notes y sont saisies")),
        ref("modifications_notes", "id_note", "note", "id", On::TakenAlong),
    };
    return references;
}

namespace {

// The rows of one kind that name a record, or name rows taken along with it.
struct NamingRows {
    const RecordReference* reference;
    QString where; // picks them in reference->table, with the record's key bound once
    int depth;     // 0: they name the record itself
};

// The maximum length of a chain of rows taken along: the table above has no
// cycle, and a reference added that makes one fails at once.
constexpr int deepestChain = 6;

// Every kind of row naming the rows that `where` picks in `record` (the
// record itself when `where` is empty), and down each chain of rows taken
// along (a class's homework settings, and the tests under them), the rows
// naming those: one condition per kind, from the table above, never from input.
void collectNaming(const QString& record, const QString& where, int depth, QList<NamingRows>& naming)
{
    if (depth > deepestChain)
        throw AppError(QStringLiteral("Les lignes supprimées avec un enregistrement forment une boucle : ") + record);
    for (const RecordReference& reference : All()) {
        if (reference.record != record || reference.onDeletion == On::Kept)
            continue;
        // Rows naming the very key the rows above were picked by (a student's
        // enrolment under his person) are picked by it alone, through their index.
        const QString byKey = reference.column + QStringLiteral(" = ?");
        const QString picked = where.isEmpty() || where == reference.key + QStringLiteral(" = ?")
                                   ? byKey
                                   : QStringLiteral("%1 IN (SELECT %2 FROM %3 WHERE %4)")
                                         .arg(reference.column, reference.key, record, where);
        naming.append({&reference, picked, depth});
        if (reference.onDeletion == On::TakenAlong)
            collectNaming(reference.table, picked, depth + 1, naming);
    }
}

// The chains of `record`, the rows nearest to it first; with `only`, the
// chains of the rows of those tables naming it.
QList<NamingRows> namingRows(const QString& record, const QStringList& only = {})
{
    QList<NamingRows> naming;
    collectNaming(record, {}, 0, naming);
    if (!only.isEmpty()) {
        // A chain is every row after its head down to the next row of depth 0.
        QList<NamingRows> kept;
        bool inKeptChain = false;
        for (const NamingRows& rows : std::as_const(naming)) {
            if (rows.depth == 0)
                inKeptChain = only.contains(rows.reference->table);
            if (inKeptChain)
                kept.append(rows);
        }
        naming = kept;
    }
    std::stable_sort(naming.begin(), naming.end(),
                     [](const NamingRows& a, const NamingRows& b) { return a.depth < b.depth; });
    return naming;
}

// Tables the triggers keep as sums of other rows (a student's balance per
// fee): deleted only once the rows they sum are gone, since taking those off
// writes the sums again.
const QStringList summedByTriggers = {QStringLiteral("solde_eleve_frais")};

// The kinds of rows taken along, in the order they are deleted: the farthest
// first (each chain's condition reads the rows above it), the sums last.
QList<NamingRows> deletionOrder(const QString& record, const QStringList& only)
{
    const QList<NamingRows> naming = namingRows(record, only);
    QList<NamingRows> order;
    for (auto rows = naming.crbegin(); rows != naming.crend(); ++rows) {
        if (rows->reference->onDeletion == On::TakenAlong)
            order.append(*rows);
    }
    std::stable_partition(order.begin(), order.end(), [](const NamingRows& rows) {
        return !summedByTriggers.contains(rows.reference->table);
    });
    return order;
}

const QString receipts = QStringLiteral("recu");

// The receipts that `where` picks keep their numbers given once deleted: the
// counter is carried past the highest of them. Untouched, and not locked,
// when no receipt goes.
void keepNumbersGiven(const QString& where, const QVariant& key)
{
    const QVariant highest =
        KVDataModule->Year()
            .run(QStringLiteral("SELECT MAX(CAST(LEFT(numero, 5) AS UNSIGNED)) AS plus_haut FROM recu "
                                "WHERE (%1) AND numero REGEXP '^[0-9]{5}/'")
                     .arg(where),
                 {key})
            .value("plus_haut");
    if (!highest.isNull())
        ReceiptCounter::CarryPast(highest.toInt());
}

} // namespace

QString StillNamed(const QString& record, const QVariant& key, const QString& subject)
{
    for (const NamingRows& rows : namingRows(record)) {
        if (rows.reference->onDeletion != On::Refuses)
            continue;
        const SqlResult naming = KVDataModule->Year().run(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1 LOCK IN SHARE MODE").arg(rows.reference->table, rows.where),
            {key});
        if (!naming.isEmpty())
            return QStringLiteral("Impossible de supprimer ") + subject + QStringLiteral(" : ") + rows.reference->naming
                   + QLatin1Char('.');
    }
    return {};
}

void TakeAlong(const QString& record, const QVariant& key, const QStringList& only)
{
    for (const NamingRows& rows : deletionOrder(record, only)) {
        if (rows.reference->table == receipts)
            keepNumbersGiven(rows.where, key);
        KVDataModule->Year().run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(rows.reference->table, rows.where),
                                 {key});
    }
}

QStringList TakenAlongTables(const QString& record, const QStringList& only)
{
    QStringList tables;
    for (const NamingRows& rows : deletionOrder(record, only)) {
        if (rows.reference->table == receipts)
            tables.append(ReceiptCounter::Table);
        tables.append(rows.reference->table);
    }
    tables.removeDuplicates();
    return tables;
}

} // namespace RecordReferences
