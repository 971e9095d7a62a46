#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCEleve.h"
#include "data/writes/DeleteStudents.h"
#include "data/writes/RecordReferences.h"
#include "data/writes/WriteCatalogue.h"
#include "fees/payments/engine/FeesAsShown.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "shell/structure/ManageNiveau.h"
#include "students/StudentFixture.h"
#include "students/movements/TransfertEleves.h"
#include "students/record/ConsultationEleves.h"
#include "support/WriteFixtures.h"

#include <QSet>

#include <functional>
#include <map>

namespace {

using On = RecordReference::OnDeletion;

// The student every path deletes (or moves to another level), his cancelled
// receipt, the highest number of the year, and the classmate who pays next.
const QString deleted = QStringLiteral("E001");
const QString deletedReceipt = QStringLiteral("00012/12");
const QString payer = QStringLiteral("E002");

// The names the schema gives a column holding a student's matricule, one per
// table (personnel.mat, a member of staff's, apart).
const QStringList matriculeColumns = {"mat", "matricule", "mat_eleve", "eleve", "MATRICULE_ELEVE"};

class DeletionCascadeTest : public StudentFixture {
protected:
    struct Row {
        QString sql;    // `?` is the key the row names
        QVariant key{}; // its own key when not the new id
    };

    // A row per column naming a student or a row that goes with him, as
    // RecordReferences knows them: a reference added without its row here
    // fails every case.
    const std::map<QString, Row> rows{
        {"tranche_eleve.mat_eleve",
         {"INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant) SELECT ?, T.id, T.montant FROM tranche T "
          "JOIN frais_niveau FN ON FN.id_frais = T.id_frais WHERE FN.code_niveau = '6E'"}},
        {"eleve_examen.mat_eleve", {"INSERT INTO eleve_examen (mat_eleve) VALUES (?)"}},
        {"recu.mat_eleve",
         {"INSERT INTO recu (numero, mat_eleve, montant_du_versement, etat) VALUES ('00012/12', ?, 5000, 'A')",
          deletedReceipt}},
        {"reduction_frais.mat_eleve",
         {"INSERT INTO reduction_frais (id_frais, mat_eleve, montant) SELECT MIN(id), ?, 100 FROM frais"}},
        {"solde_eleve_frais.mat_eleve",
         {"INSERT IGNORE INTO solde_eleve_frais (mat_eleve, id_frais) SELECT ?, MAX(id) FROM frais"}},
        {"photos.matricule", {"INSERT IGNORE INTO photos (matricule) VALUES (?)"}},
        {"note.eleve", {"INSERT INTO note (eleve, id_proportion) VALUES (?, 1)"}},
        {"notes_sequentielles.eleve",
         {"INSERT INTO notes_sequentielles (matiere, eleve, sequence) VALUES ('MATHS', ?, '1')"}},
        {"decision.mat", {"INSERT INTO decision (mat) VALUES (?)"}},
        {"moyenne_seq.eleve", {"INSERT INTO moyenne_seq (eleve) VALUES (?)"}},
        {"moyenne_trim.eleve", {"INSERT INTO moyenne_trim (eleve) VALUES (?)"}},
        {"moyenne_an.eleve", {"INSERT INTO moyenne_an (eleve) VALUES (?)"}},
        {"moyenne_evaluation.MATRICULE_ELEVE", {"INSERT INTO moyenne_evaluation (MATRICULE_ELEVE) VALUES (?)"}},
        {"sanction.eleve", {"INSERT INTO sanction (eleve) VALUES (?)"}},
        {"absenceelv.eleve", {"INSERT INTO absenceelv (eleve) VALUES (?)"}},
        {"derogation.eleve", {"INSERT INTO derogation (eleve) VALUES (?)"}},
        {"sms.mat_eleve", {"INSERT INTO sms (mat_eleve) VALUES (?)"}},
        // Down the chains: his receipt's line and payment (on his own
        // instalment row), a modification of his mark.
        {"recu_frais.numero_recu",
         {"INSERT INTO recu_frais (numero_recu, id_frais_niveau) SELECT ?, MIN(id) FROM frais_niveau"}},
        {"versement.numero_recu",
         {"INSERT INTO versement (numero_recu, id_tranche_eleve, montant) "
          "SELECT ?, MIN(id), 5000 FROM tranche_eleve WHERE mat_eleve = 'E001'"}},
        {"modifications_notes.id_note", {"INSERT INTO modifications_notes (id_note) VALUES (?)"}},
    };

    // A kind of row naming the student or, down a chain, a row that goes
    // with him; head is the table of the chain's first row.
    struct Chained {
        RecordReference reference;
        QVariant key;
        QString head;
    };

    void SetUp() override
    {
        StudentFixture::SetUp();
        addFee("Pension", "6E", {50000});
        addFee("Pension 5E", "5E", {40000});
        addStudent({deleted, "ABENA", "Jean"});
        addStudent({payer, "BELLA", "Anne"});
        addStudent({"E003", "CHOUPO", "Eric"});
        year("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant) SELECT ?, MIN(id), 50000 FROM tranche",
             {payer});
        pay(payer, "00011/12", 5000);
        // He also takes payments and deletes levels.
        QStringList rights;
        for (const Write write : {Write::Payment, Write::LevelDeletion})
            rights += WriteCatalogue::Of(write).rights;
        rights.removeDuplicates();
        grantRights(session.Login, rights);
        year("INSERT INTO auth_frais (id_frais, login_utilisateur) SELECT MIN(id), ? FROM frais", {session.Login});
    }

    // Under the row keyed `key` of `record`, a row of each kind that names
    // it, and down each chain the same; lists every kind, added or not.
    void addChains(const QString& record, const QVariant& key, const QString& head, QList<Chained>& chained)
    {
        for (const RecordReference& reference : RecordReferences::All()) {
            if (reference.record != record || reference.onDeletion == On::Kept)
                continue;
            const QString chainHead = head.isEmpty() ? reference.table : head;
            chained.append({reference, key, chainHead});
            if (reference.onDeletion != On::TakenAlong)
                continue;
            const QString column = reference.table + "." + reference.column;
            const auto row = rows.find(column);
            ASSERT_NE(row, rows.end()) << "no row of this kind to name the student: " << column.toStdString();
            const SqlResult added = year(row->second.sql, {key});
            addChains(reference.table, row->second.key.isValid() ? row->second.key : added.lastInsertId, chainHead,
                      chained);
        }
    }

    QStringList rowsNaming(const Chained& kind)
    {
        const SqlResult found = year(
            QString("SELECT * FROM %1 WHERE %2 = ?").arg(kind.reference.table, kind.reference.column), {kind.key});
        QStringList texts;
        for (const SqlRow& row : found.rows) {
            QStringList values;
            for (int column = 0; column < row.count(); ++column)
                values.append(row.value(column).toString());
            texts.append(values.join('|'));
        }
        return texts;
    }

    // Every column of the year holding a student's matricule, by its name.
    QStringList schemaMatriculeColumns()
    {
        const SqlResult columns = year(
            "SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME) AS naming FROM information_schema.COLUMNS "
            "WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME IN ('mat', 'matricule', 'mat_eleve', 'eleve', "
            "'MATRICULE_ELEVE') AND TABLE_NAME <> 'personnel'");
        QStringList naming;
        for (const QVariant& column : columns.column("naming"))
            naming.append(column.toString());
        return naming;
    }

    // The next receipt as a cashier records it now.
    QString nextReceipt()
    {
        PaymentRequest request;
        request.annee = WriteFixtures::Year;
        request.matricule = payer;
        request.login = session.Login;
        request.listeIdFrais = year("SELECT MIN(id) AS id FROM frais").text("id");
        request.montant = 1000;
        request.feesShown = FeesAsShown::Read(payer, {request.listeIdFrais.toInt()});
        return RecordPaymentInTransaction(request).numero;
    }
};

// Each path that deletes a student, or takes his fee rows when he changes
// level (takes: the chains it takes, all when empty).
struct Path {
    const char* name;
    std::function<void(const StudentSession&)> run;
    QStringList takes;
};

const QList<Path> paths = {
    {"consultation",
     [](const StudentSession& session) {
         ConsultationEleves::Supprimer(session.Login, deleted, "ABENA", "Jean", "6A");
     },
     {}},
    // As the deletion list and the duplicates search delete: one of several.
    {"liste d'élèves",
     [](const StudentSession& session) {
         DeleteStudents(session.Login, WriteFixtures::StudentsAsListed({"E003", deleted}));
     },
     {}},
    {"transfert vers un autre niveau",
     [](const StudentSession& session) {
         const auto source = TCClasse::FindByCode("6A");
         const auto target = TCClasse::FindByCode("5A");
         const auto eleve = std::make_shared<TCEleve>(deleted, "ABENA", "Jean", "Non", "Non", "M");
         const auto result = TransfertEleves::Transferer({eleve}, *source, *target,
                                                         TransfertEleves::Correspondance("6A", "5A", {}, {}),
                                                         session.Login, WriteFixtures::Year);
         if (result.acceptes.size() != 1)
             throw AppError("transfert refusé");
     },
     {"tranche_eleve", "reduction_frais", "recu"}},
};

// Whatever path deletes a student leaves no row of the year naming him or a
// row that went with him, and the number of a receipt that went with him is
// never given again, whether the year holds a receipt counter or not (an
// earlier version's year before its first payment holds none, and one can
// lag behind the receipts held).
TEST_F(DeletionCascadeTest, NoRowNamesADeletedStudentAndNoReceiptNumberIsGivenTwice)
{
    const struct {
        const char* name;
        const char* counter;
    } years[] = {{"sans compteur", nullptr},
                 {"compteur en retard", "INSERT INTO compteur_recu (id, dernier_numero) VALUES (1, 3)"}};
    for (const Path& path : paths) {
        for (const auto& counter : years) {
            SCOPED_TRACE(std::string(path.name) + ", " + counter.name);
            // Each case on a year of its own.
            TearDown();
            SetUp();
            if (counter.counter)
                year(counter.counter);
            QList<Chained> chained;
            addChains("eleve", deleted, {}, chained);
            std::map<QString, QStringList> before;
            for (const Chained& kind : chained)
                before[kind.reference.table + "." + kind.reference.column] = rowsNaming(kind);

            path.run(session);

            for (const Chained& kind : chained) {
                const QString column = kind.reference.table + "." + kind.reference.column;
                if (!path.takes.isEmpty() && !path.takes.contains(kind.head))
                    continue;
                SCOPED_TRACE(column.toStdString());
                ASSERT_FALSE(before[column].isEmpty()) << "the case holds no such row";
                for (const QString& row : rowsNaming(kind))
                    EXPECT_FALSE(before[column].contains(row)) << row.toStdString();
            }
            if (path.takes.isEmpty()) {
                // Walked by the schema's own columns too, whatever the
                // references know.
                for (const QString& column : schemaMatriculeColumns()) {
                    const QStringList parts = column.split('.');
                    EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(parts[0], parts[1]),
                                    {deleted}),
                              0)
                        << column.toStdString();
                }
                EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE mat = 'E002'"), 1);
                EXPECT_EQ(count("SELECT COUNT(*) FROM solde_eleve_frais WHERE mat_eleve = 'E002'"), 1);
            } else {
                EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat = ? AND idclasse = '5A'", {deleted}), 1);
                EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = ?", {deleted}), 1);
            }
            EXPECT_EQ(nextReceipt(), "00013/12");
            EXPECT_EQ(count("SELECT COUNT(*) FROM recu WHERE numero = '00011/12' AND etat = 'V'"), 1);
        }
    }
}

// The cascade knows every column the schema names a student's matricule
// in: a sibling module's new table holding one is deleted with him, or this
// fails.
TEST_F(DeletionCascadeTest, EveryColumnHoldingAStudentsMatriculeIsInTheCascade)
{
    QSet<QString> known = {"personne.mat"};
    for (const RecordReference& reference : RecordReferences::All()) {
        if ((reference.record == "eleve" && reference.key == "mat")
            || (reference.record == "personne" && reference.key == "mat")) {
            EXPECT_EQ(reference.onDeletion, On::TakenAlong) << reference.table.toStdString();
            known.insert(reference.table + "." + reference.column);
        }
    }
    const QStringList schema = schemaMatriculeColumns();
    EXPECT_EQ(QSet<QString>(schema.begin(), schema.end()), known);
}

// A level deleted takes its matricule format, as a class does; the format
// of a class that happens to share its code stays, and so does every other.
TEST_F(DeletionCascadeTest, ALevelDeletedLeavesNoRowNamingIt)
{
    year("INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('4E', 'Quatrième', 3, ?)", {sectionId});
    year("INSERT INTO generation_matricule (prefixe, level, code_entite) VALUES ('Q', '2', '4E'), "
         "('C', '3', '4E'), ('S', '2', '6E')");
    const ManageNiveau niveaux(session.Login);
    ASSERT_EQ(niveaux.Delete(WriteFixtures::AsListed(niveaux.List({}, {}, "nom", "asc"), "code", "4E",
                                                     ManageNiveau::Listed)),
              ManageNiveau::DeleteRefusal::None);
    EXPECT_EQ(count("SELECT COUNT(*) FROM niveau WHERE code = '4E'"), 0);
    for (const RecordReference& reference : RecordReferences::All()) {
        if (reference.record == "niveau") {
            EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE %2 = '4E'").arg(reference.table, reference.column)),
                      0);
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM generation_matricule WHERE level = '2' AND code_entite = '4E'"), 0);
    EXPECT_EQ(year("SELECT GROUP_CONCAT(prefixe ORDER BY prefixe) AS p FROM generation_matricule").text("p"), "C,S");
}

} // namespace
