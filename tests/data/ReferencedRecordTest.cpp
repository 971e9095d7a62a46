/*
 * Builds on the payment fixture's class, bank, student and pension fee, and inserts a charge, a
 * reduction reason, a student group, an exam and a series for the cases to name. Each case deletes
 * the one record it names through the year connection and then runs its save through RefusalOf. It
 * checks the refusal message, that nothing was written to the save's table or the journal, and
 * that no transaction is left open. The cases run in order against the same data, and every case
 * deletes a different record.
 */
#include "fees/payments/PaymentFixture.h"

#include "data/SchoolRecord.h"
#include "data/UserSession.h"
#include "data/entities/UnitCMotifReduction.h"
#include "data/entities/UniteCBanque.h"
#include "data/entities/UniteCEleve.h"
#include "data/entities/UniteCEleveExamen.h"
#include "data/entities/UniteCExamen.h"
#include "data/entities/UniteCFrais.h"
#include "data/entities/UniteCGroupeEleve.h"
#include "data/entities/UniteCSerie.h"
#include "data/writes/SaveCall.h"
#include "expenses/EnregistrementDepense.h"
#include "fees/payments/engine/ListeInscrits.h"
#include "fees/payments/engine/StudentGroupEntry.h"
#include "fees/setup/ApplyReduction.h"
#include "students/exams/CandidaturesExamen.h"
#include "students/record/NouvelEleve.h"
#include "support/RefusalOf.h"

#include <functional>
#include <memory>

namespace {

// A form read a record when it opened; another workstation (the fixture's own
// connection) deletes it; the save that names it is then refused with the
// record's "deleted elsewhere" message, and writes nothing: no row naming a
// record that does not exist.
class ReferencedRecordTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addClass("6EB", "6E");
        addBank(2, "BICEC");
        addStudent("E001", "ABENA");
        // Two instalments of 30000 that make up the 60000 total; owe then links student E001 to
        // this fee.
        pension = addFee("Pension", "60000", 1, {"30000", "30000"});
        owe("E001", pension);
        // The expense case does not use these rights; it runs under its own session, which holds
        // only NOTE_IMPRESSION.
        grantRights(Cashier, {"ELEVE_CONSULTATION", "SAISIS_FICHE_CANDIDATS_EXAMEN", "ELEVE_AJOUT", "NOTE_IMPRESSION"});
    }

    // Reads the first column of the first row as an integer, the result of the COUNT(*) queries
    // passed to it.
    int count(const QString& sql) { return year(sql).value(0, 0).toInt(); }

    Fee pension;
};

TEST_F(ReferencedRecordTest, ASaveNamingARecordDeletedAtAnotherDeskIsRefusedAndWritesNothing)
{
    struct Case {
        const char* save;
        // Supplies the table, key column and key for the DELETE, and the message the refusal must
        // end with.
        RecordLock record;  // the record named, with its message
        std::function<void()> run;
        QString written;    // what the save would have written
    };
    const int charge = year("INSERT INTO catcharge (lib) VALUES ('Fournitures')").lastInsertId.toInt();
    const int craie = year("INSERT INTO charge (lib, id_categorie, reguliere) VALUES ('Craie', ?, 'O')", {charge})
                          .lastInsertId.toInt();
    const int motif = year("INSERT INTO motif_reduction (motif, typeReduction, valeurReduction) "
                           "VALUES ('Orphelin', 'Montant variable', 0)")
                          .lastInsertId.toInt();
    const int groupe = year("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('Fratrie')").lastInsertId.toInt();
    const int examen = year("INSERT INTO examens (nom) VALUES ('BEPC')").lastInsertId.toInt();
    const int serie = year("INSERT INTO series (nom) VALUES ('Générale')").lastInsertId.toInt();

    UserSession econome;
    econome.Login = Cashier;
    econome.Droits = {QStringLiteral("NOTE_IMPRESSION")};
    // This session is used only by the expense case, which passes it to
    // EnregistrementDepense::Enregistrer.
    econome.CanEditArchive = true;
    // Built with id 2, the id given to addBank, so deleting Bank(2) removes the bank that this
    // receipt names.
    const TCBanque bicec(2, "BICEC");

    const QList<Case> cases{
        {"a new student in his class", SchoolRecord::Class("6EB"),
         [] {
             NouvelEleve eleve;
             eleve.Matricule = "N001";
             eleve.Nom = "NOUVEAU";
             eleve.Classe = "6EB";
             eleve.Enregistrer(Cashier);
         },
         "SELECT COUNT(*) FROM personne WHERE mat = 'N001'"},
        {"a receipt through its bank", SchoolRecord::Bank(2),
         [&] {
             PaymentRequest paid = request("E001", 1000, ids({pension}));
             paid.banque = &bicec;
             paid.referenceBanque = "4521";
             RecordPaymentInTransaction(paid);
         },
         "SELECT COUNT(*) FROM recu"},
        {"an expense line and its charge", SchoolRecord::Charge(craie),
         [&] { EnregistrementDepense::Enregistrer(econome, "BON-1", QDate(2011, 10, 3), {{craie, 1500}}); },
         "SELECT COUNT(*) FROM depense"},
        {"a reduction and its reason", SchoolRecord::ReductionReason(motif),
         [&] {
             const TCFrais frais(pension.id, "Pension", 60000, 1);
             const TCMotifReduction raison(motif, "Orphelin", "Montant variable", 0);
             SaveCall(Write::Reduction).Run([&] { applyReduction(frais, "E001", raison, 5000, Cashier); });
         },
         "SELECT COUNT(*) FROM reduction_frais"},
        {"a group member and the group", SchoolRecord::StudentGroup(groupe),
         [&] {
             EleveInscrit eleve;
             eleve.mat = "E001";
             AjouterEleveAuGroupe(Cashier, eleve, TCGroupeEleve(groupe, "Fratrie"));
         },
         "SELECT COUNT(*) FROM eleve WHERE id_groupeeleve IS NOT NULL"},
        {"a candidacy and its exam", SchoolRecord::Exam(examen),
         [&] {
             TCEleveExamen candidature(0, std::make_shared<TCEleve>("E001", "ABENA", "Jean", "0", "0", "M"),
                                       std::make_shared<TCExamen>(examen, "BEPC"),
                                       std::make_shared<TCSerie>(serie, "Générale"), "A", "", "");
             CandidaturesExamen::Enregistrer(Cashier, candidature, "Candidature", std::nullopt);
         },
         "SELECT COUNT(*) FROM eleve_examen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        // The table and column names go into the text of the query, while the key is bound as a
        // parameter.
        year(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(c.record.table, c.record.keyColumn), {c.record.key});
        // A reduction's failures come out behind the payments' own prefix.
        const QString message = RefusalOf(c.run);
        EXPECT_TRUE(message.endsWith(c.record.goneMessage)) << message.toStdString();
        // A count of zero shows that the refused save left no partial row behind.
        EXPECT_EQ(count(c.written), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
        // The refusal must also end the transaction, so that the next case starts with none open.
        EXPECT_FALSE(dataModule->InTransaction());
    }
}

} // namespace
