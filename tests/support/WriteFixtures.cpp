/*
 * Builds, for each kind of write, a fixture that a test runs on a year database filled by
 * LoadSchool. Each fixture starts with a preparation step that is given the year's SQL runner.
 * That step reads what the form would have read and returns the write as a closure, so the write
 * can run after changes from another desk. Next comes a list of changes to the same record, then a
 * list of removals of what the write refers to; each entry pairs a description, the SQL that runs
 * meanwhile and the refusal text expected. All() gathers these fixtures with those of other
 * modules into one map, then attaches branches to some entries.
 */
#include "support/WriteFixtures.h"
#include "data/writes/SaveCall.h"
#include "support/AdminWriteFixtures.h"
#include "support/StructureWriteFixtures.h"

#include "data/KVDataModuleU.h"
#include "data/UserSession.h"
#include "data/entities/UnitCMotifReduction.h"
#include "data/entities/UniteCBanque.h"
#include "data/entities/UniteCFrais.h"
#include "data/SchoolRecord.h"
#include "expenses/ConsultationDepenses.h"
#include "expenses/EnregistrementDepense.h"
#include "fees/payments/engine/PaymentCancellation.h"
#include "fees/payments/engine/ListeInscrits.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "fees/payments/engine/StudentGroupEntry.h"
#include "fees/payments/engine/VersementParGroupe.h"
#include "fees/payments/engine/ReferenceBanqueRecu.h"
#include "fees/setup/ParametrageFraisParEleve.h"
#include "fees/setup/ParametrageFraisParNiveau.h"
#include "fees/setup/ReduireFrais.h"
#include "platform/sql/AppError.h"
#include "data/entities/UniteCExamen.h"
#include "data/entities/UniteCGroupeEleve.h"
#include "data/entities/UniteCSerie.h"
#include "data/entities/UniteCParamMatricule.h"
#include "shell/admin/ReportParameters.h"
#include "students/exams/CandidaturesExamen.h"
#include "students/record/GenerationMatricule.h"
#include "students/record/FicheEleve.h"
#include "students/record/ModificationEleve.h"

#include <QDate>

#include <memory>

namespace WriteFixtures {

namespace {

// Refusal texts shared by several fixtures, so cases that expect the same refusal use one string.
const QString studentGone = QStringLiteral("Cet élève n'existe plus");
const QString feeGone = QStringLiteral("Ce frais n'existe plus");
const QString feeOffLevel = QStringLiteral("Ce frais n'est plus attaché au niveau de l'élève");
// A payment refused because its student's fees are no longer as its form showed them.
const QString pensionChanged =
    QStringLiteral("ont été changés à un autre poste depuis l'ouverture de ce formulaire (Pension)");

// Another desk lowers his Pension (a reduction): a payment that still fits
// what remains would go through but for the comparison with its form.
// Another desk suspends E001, whom the payment forms listed as active.
Meanwhile suspended(const QString& told)
{
    // Sets exclu to '2' for E001. The caller supplies the text, because the single payment expects
    // EleveSuspendu() and the group payment expects EleveSuspendu with the student's name.
    return RunsMeanwhile(QStringLiteral("l'élève suspendu à un autre poste"),
                         QStringLiteral("UPDATE eleve SET exclu = '2' WHERE mat = 'E001'"), told);
}

Meanwhile pensionReduced()
{
    // Lowers tranche 11 for E001 from the 60000 that LoadSchool gives to 50000. A 5000 payment
    // still fits inside that, so only the comparison with FeesAsShown refuses it, with
    // pensionChanged.
    return RunsMeanwhile(QStringLiteral("sa Pension réduite à un autre poste"),
                         QStringLiteral("UPDATE tranche_eleve SET montant = 50000 WHERE mat_eleve = 'E001'"),
                         pensionChanged);
}

template <typename T>
T required(const std::optional<T>& read)
{
    // An empty read fails the fixture during preparation, instead of handing an absent record to
    // the write.
    if (!read)
        throw AppError(QStringLiteral("La fixture n'a rien pu lire."));
    return *read;
}

Meanwhile feeDeleted(int idFrais)
{
    return {QStringLiteral("le frais supprimé"),
            [idFrais](const YearSql& year) {
                // The fee's tranche rows are deleted before the fee row itself.
                year(QStringLiteral("DELETE FROM tranche WHERE id_frais = ?"), {idFrais});
                year(QStringLiteral("DELETE FROM frais WHERE id = ?"), {idFrais});
            },
            feeGone};
}

Meanwhile feeWithdrawnFromLevel(int idFrais, const QString& told)
{
    return {QStringLiteral("le frais retiré du niveau"),
            [idFrais](const YearSql& year) {
                // The link row stays but gets etat 'A'. The caller picks the text, because fee
                // setup expects feeOffLevel and a payment expects pensionChanged.
                year(QStringLiteral("UPDATE frais_niveau SET etat = 'A' WHERE id_frais = ?"), {idFrais});
            },
            told};
}

// E001 as the fee pickers list him; it is shared by the fixtures that give and withdraw a
// student's fees.
const ParametrageFraisParEleve::Eleve abena{QStringLiteral("E001"), QStringLiteral("ABENA"), QStringLiteral("Jean")};

// Attaches fee 3, which LoadSchool leaves off level 6E, while fees 1 and 2 are already attached.
// If another desk inserts the same link meanwhile, the write is refused with Changed.
WriteFixture feeAttachedToLevel()
{
    return {[](const YearSql&) -> std::function<void()> {
                // The links are read once, during preparation, and copied into the closure, so the
                // write compares against the level as it was when it was read.
                const RecordAsRead lus = required(ParametrageFraisParNiveau::LiensDuNiveau(QStringLiteral("6E")));
                return [lus] {
                    ParametrageFraisParNiveau::AttacherFrais(3, QStringLiteral("6E"), false, Year, Clerk, lus);
                };
            },
            {{QStringLiteral("le même frais attaché au niveau"),
              [](const YearSql& year) {
                  year(QStringLiteral("INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (3, '6E')"), {});
              },
              Changed}},
            {feeDeleted(3),
             {QStringLiteral("le niveau supprimé"),
              [](const YearSql& year) { year(QStringLiteral("DELETE FROM niveau WHERE code = '6E'"), {}); },
              QStringLiteral("Ce niveau n'existe plus")}}};
}

// Withdraws fee 2, which LoadSchool attaches to 6E. If another desk deletes that link first, the
// result is Changed; if the fee itself is deleted, the result is feeGone.
WriteFixture feeWithdrawnFromLevel()
{
    return {[](const YearSql&) -> std::function<void()> {
                const RecordAsRead lus = required(ParametrageFraisParNiveau::LiensDuNiveau(QStringLiteral("6E")));
                return [lus] { ParametrageFraisParNiveau::RetirerFrais(2, QStringLiteral("6E"), Year, Clerk, lus); };
            },
            {{QStringLiteral("le frais déjà retiré du niveau"),
              [](const YearSql& year) {
                  year(QStringLiteral("DELETE FROM frais_niveau WHERE id_frais = 2"), {});
              },
              Changed}},
            {feeDeleted(2)}};
}

// Gives E001 fee 2 through its tranche 12 (10000); LoadSchool gives him only tranche 11. If
// another desk inserts tranche 12 for him meanwhile, the write is refused with Changed.
WriteFixture feeGivenToStudent()
{
    return {[](const YearSql&) -> std::function<void()> {
                const RecordAsRead lus = required(ParametrageFraisParEleve::FraisLus(QStringLiteral("E001")));
                return [lus] {
                    ParametrageFraisParEleve::AjouterFrais(TCFrais(2, QStringLiteral("Tenue"), 10000, 2), abena, Year,
                                                           Clerk, lus);
                };
            },
            {{QStringLiteral("le même frais attribué à l'élève"),
              [](const YearSql& year) {
                  year(QStringLiteral("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant) "
                                      "VALUES ('E001', 12, 10000)"),
                       {});
              },
              Changed}},
            {feeWithdrawnFromLevel(2, feeOffLevel)}};
}

WriteFixture feeWithdrawnFromStudent()
{
    return {[](const YearSql&) -> std::function<void()> {
                const RecordAsRead lus = required(ParametrageFraisParEleve::FraisLus(QStringLiteral("E001")));
                return [lus] {
                    // The withdrawal call fills this outcome; the closure does not inspect it.
                    ParametrageFraisParEleve::Retrait outcome{};
                    ParametrageFraisParEleve::RetirerFrais(TCFrais(1, QStringLiteral("Pension"), 60000, 1), abena,
                                                           Year, Clerk, lus, outcome);
                };
            },
            {{QStringLiteral("le frais déjà retiré à l'élève"),
              [](const YearSql& year) {
                  // Deleting tranche 11 first gets the dedicated DejaRetire text rather than
                  // Changed.
                  year(QStringLiteral("DELETE FROM tranche_eleve WHERE mat_eleve = 'E001' AND id_tranche = 11"), {});
              },
              ParametrageFraisParEleve::DejaRetire}},
            {feeDeleted(1)}};
}

WriteFixture reduction()
{
    return {[](const YearSql&) -> std::function<void()> {
                // The reduction is read for fee 1 and E001. Motif 1 passed below matches the row
                // that LoadSchool inserts.
                const RecordAsRead lue = required(ReduireFrais::ReductionLue(1, QStringLiteral("E001")));
                return [lue] {
                    ReduireFrais::Enregistrer(TCFrais(1, QStringLiteral("Pension"), 60000, 1), QStringLiteral("E001"),
                                              TCMotifReduction(1, QStringLiteral("Bourse"),
                                                               QStringLiteral("Montant variable"), 3000),
                                              300000, Clerk, lue);
                };
            },
            {{QStringLiteral("une réduction accordée au même élève sur le même frais"),
              [](const YearSql& year) {
                  // A reduction that another desk inserted for the same fee and student makes the
                  // stored state differ from the read, so the write is refused with Changed.
                  year(QStringLiteral("INSERT INTO reduction_frais (id_frais, mat_eleve, montant, motif, id_motif) "
                                      "VALUES (1, 'E001', 5000, 'Bourse', 1)"),
                       {});
              },
              Changed}},
            {feeWithdrawnFromLevel(1, feeOffLevel),
             {QStringLiteral("le motif supprimé"),
              [](const YearSql& year) { year(QStringLiteral("DELETE FROM motif_reduction WHERE id = 1"), {}); },
              QStringLiteral("Ce motif de réduction n'existe plus")}}};
}

WriteFixture payment()
{
    return {[](const YearSql&) -> std::function<void()> {
                // What the payment form read when it opened.
                const FeesAsShown shown = FeesAsShown::Read(QStringLiteral("E001"), {1});
                return [shown] {
                    const TCBanque banque(2, QStringLiteral("Banque du Sud"));
                    PaymentRequest request;
                    request.annee = Year;
                    request.matricule = QStringLiteral("E001");
                    request.login = Clerk;
                    request.listeIdFrais = QStringLiteral("1");
                    // 5000 against fee 1, paid at bank 2 with reference 4242; removing bank 2
                    // meanwhile gives its own refusal.
                    request.montant = 5000;
                    request.banque = &banque;
                    request.referenceBanque = QStringLiteral("4242");
                    request.feesShown = shown;
                    // What the payment form tells of an outcome that records nothing.
                    const PaymentReceipt receipt = RecordPaymentInTransaction(request);
                    // These two outcomes record nothing and are returned in the receipt. They are
                    // turned into AppError here, as the form would report them, so the refusal
                    // text can be compared.
                    if (receipt.outcome == PaymentReceipt::Outcome::NothingOpen)
                        throw AppError(PaymentEntryRules::AucunFraisOuvert);
                    if (receipt.outcome == PaymentReceipt::Outcome::FeesChanged)
                        throw AppError(receipt.refusal);
                };
            },
            {pensionReduced()},
            // A fee withdrawn from his level is no longer as the form showed it.
            {feeWithdrawnFromLevel(1, pensionChanged),
             {QStringLiteral("la banque supprimée"),
              [](const YearSql& year) { year(QStringLiteral("DELETE FROM banque WHERE id = 2"), {}); },
              QStringLiteral("Cette banque n'existe plus")},
             suspended(PaymentEntryRules::EleveSuspendu())}};
}

WriteFixture receiptCancellation()
{
    return {[](const YearSql& year) -> std::function<void()> {
                // Paid at another cashier's desk, through the engine.
                year(QStringLiteral("INSERT INTO utilisateur (login, pass, nom) VALUES ('caisse2', SHA1('x'), 'c2')"),
                     {});
                year(QStringLiteral("INSERT INTO droits (utilisateur, droit) VALUES ('caisse2', 'VERSEMENT_AJOUT')"),
                     {});
                year(QStringLiteral("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (1, 'caisse2')"), {});
                PaymentRequest request;
                request.annee = Year;
                request.matricule = QStringLiteral("E001");
                request.login = QStringLiteral("caisse2");
                request.listeIdFrais = QStringLiteral("1");
                request.montant = 5000;
                request.feesShown = FeesAsShown::Read(request.matricule, {1});
                // Only the receipt number goes into the closure. The cancellation then runs as
                // Clerk, not as the clerk who paid.
                const QString numero = RecordPaymentInTransaction(request).numero;
                return [numero] { CancelPaymentInTransaction(numero, Clerk); };
            },
            {{QStringLiteral("le reçu déjà annulé"),
              [](const YearSql& year) {
                  // Every receipt recorded by caisse2 gets etat 'A', so the receipt from
                  // preparation reads as already cancelled when the write runs.
                  year(QStringLiteral("UPDATE recu SET etat = 'A' WHERE login_utilisateur = 'caisse2'"), {});
              },
              QStringLiteral("Ce versement a déjà été annulé.")}},
            {}};
}

WriteFixture receiptBankReference()
{
    return {[](const YearSql&) -> std::function<void()> {
                // Both objects are held by shared_ptr and captured, because changement->Banque is
                // a raw pointer into banque. Capturing banque keeps that bank alive as long as the
                // closure.
                auto changement = std::make_shared<ChangementReferenceBanque>();
                changement->NumeroRecu = QStringLiteral("09001/12");
                changement->Lu = ReferenceBanqueRecu::Lire(changement->NumeroRecu);
                // The old reference is taken from the receipt as read, which is '111' from
                // LoadSchool; another desk writing '222' makes it stale.
                changement->AncienneReference = changement->Lu->text(QStringLiteral("numero_quitancier"));
                changement->NouvelleReference = QStringLiteral("333");
                auto banque = std::make_shared<TCBanque>(2, QStringLiteral("Banque du Sud"));
                changement->Banque = banque.get();
                changement->Matricule = QStringLiteral("E001");
                return [changement, banque] {
                    ReferenceBanqueRecu::Enregistrer(*changement, Clerk);
                };
            },
            {{QStringLiteral("un autre numéro de quittancier enregistré"),
              [](const YearSql& year) {
                  year(QStringLiteral("UPDATE recu SET numero_quitancier = '222' WHERE numero = '09001/12'"), {});
              },
              Changed}},
            {{QStringLiteral("la banque supprimée"),
              [](const YearSql& year) {
                  // The receipt keeps its id: only the bank's row goes.
                  year(QStringLiteral("DELETE FROM banque WHERE id = 2"), {});
              },
              QStringLiteral("Cette banque n'existe plus")}}};
}

WriteFixture expenseCreation()
{
    // Nothing is read beforehand, so there is no list of changes to the same record, only the
    // removal of the charge that the line uses.
    return {[](const YearSql&) -> std::function<void()> {
                return [] {
                    // A new expense numbered 0002 with one line of 500000 on charge 1. A non-empty
                    // refus is raised as an AppError so the case can compare it.
                    const EnregistrementDepense::Resultat resultat = EnregistrementDepense::Enregistrer(
                        Desk(QStringLiteral("NOTE_IMPRESSION")), QStringLiteral("0002"), QDate(2011, 9, 3),
                        {{1, 500000}});
                    if (!resultat.refus.isEmpty())
                        throw AppError(resultat.refus);
                };
            },
            {},
            {{QStringLiteral("la charge de la ligne supprimée"),
              [](const YearSql& year) { year(QStringLiteral("DELETE FROM charge WHERE id = 1"), {}); },
              SchoolRecord::Charge(1).goneMessage}}};
}

WriteFixture expenseLineAmount()
{
    return {[](const YearSql&) -> std::function<void()> {
                const RecordAsRead lue = required(ConsultationDepenses::LigneLue(1));
                return [lue] { ConsultationDepenses::ModifierMontant(Desk(QStringLiteral("NOTE_IMPRESSION")), lue, 700000); };
            },
            {{QStringLiteral("un autre montant enregistré"),
              [](const YearSql& year) { year(QStringLiteral("UPDATE lignedepense SET mtant = 6500 WHERE id = 1"), {}); },
              Changed}},
            {}};
}

WriteFixture expenseLineCancellation()
{
    return {[](const YearSql&) -> std::function<void()> {
                const RecordAsRead lue = required(ConsultationDepenses::LigneLue(1));
                return [lue] { ConsultationDepenses::AnnulerLigne(Desk(QStringLiteral("NOTE_IMPRESSION")), lue); };
            },
            {{QStringLiteral("un autre montant enregistré"),
              [](const YearSql& year) { year(QStringLiteral("UPDATE lignedepense SET mtant = 6500 WHERE id = 1"), {}); },
              Changed}},
            {}};
}

WriteFixture studentEdit()
{
    return {[](const YearSql&) -> std::function<void()> {
                // The card is loaded as the form opens it. Every field below is copied from it
                // except the name, the birth date and the photo, so the save changes only those.
                const FicheEleve lue = required(FicheEleve::Charger(QStringLiteral("E001")));
                auto eleve = std::make_shared<ModificationEleve>();
                eleve->Lue = lue;
                eleve->Matricule = lue.Matricule;
                eleve->Nom = QStringLiteral("ABENA-MBALLA");
                eleve->Prenom = lue.Prenom;
                eleve->Nationalite = lue.Nationalite;
                eleve->Telephone = lue.Telephone;
                eleve->Adresse = lue.Adresse;
                eleve->Sexe = lue.Sexe;
                eleve->Pere = lue.Pere;
                eleve->Mere = lue.Mere;
                eleve->Tuteur = lue.Tuteur;
                eleve->LieuNaissance = lue.LieuNaissance;
                eleve->Classe = lue.Classe;
                eleve->ModifierDateNaissance = true;
                // 29 February 2000, a leap-year date. ModifierDateNaissance must be set, or the
                // date is not part of the change.
                eleve->DateNaissance = QDate(2000, 2, 29);
                eleve->Photo = QByteArray("BM-new");
                return [eleve] { eleve->Enregistrer(Clerk, QStringLiteral("Modification d'un élève")); };
            },
            {{QStringLiteral("son téléphone changé"),
              [](const YearSql& year) { year(QStringLiteral("UPDATE personne SET tel = '699' WHERE mat = 'E001'"), {}); },
              Changed}},
            {}};
}

WriteFixture studentIntoGroup()
{
    return {[](const YearSql& year) -> std::function<void()> {
                // Group 5 is created during preparation, while E001 stays in no group, as the
                // picker lists him.
                year(QStringLiteral("INSERT INTO groupeeleve (id_groupeeleve, nom_groupeeleve) VALUES (5, 'Fratrie')"),
                     {});
                // As the picker lists him: in no group.
                EleveInscrit eleve;
                eleve.mat = QStringLiteral("E001");
                eleve.nom = QStringLiteral("ABENA");
                eleve.pnom = QStringLiteral("Jean");
                return [eleve] { AjouterEleveAuGroupe(Clerk, eleve, TCGroupeEleve(5, QStringLiteral("Fratrie"))); };
            },
            {{QStringLiteral("l'élève mis dans un autre groupe"),
              [](const YearSql& year) {
                  year(QStringLiteral("INSERT INTO groupeeleve (id_groupeeleve, nom_groupeeleve) VALUES (6, 'Voisins')"),
                       {});
                  // Group 6 is created and E001 is put in it, so the write that places him in
                  // group 5 finds him no longer groupless and is refused with Changed.
                  year(QStringLiteral("UPDATE eleve SET id_groupeeleve = 6 WHERE mat = 'E001'"), {});
              },
              Changed}},
            {{QStringLiteral("le groupe supprimé"),
              [](const YearSql& year) {
                  year(QStringLiteral("DELETE FROM groupeeleve WHERE id_groupeeleve = 5"), {});
              },
              QStringLiteral("Ce groupe d'élèves n'existe plus")}}};
}

WriteFixture groupPayment()
{
    return {[](const YearSql& year) -> std::function<void()> {
                year(QStringLiteral("INSERT INTO groupeeleve (id_groupeeleve, nom_groupeeleve) VALUES (5, 'Fratrie')"),
                     {});
                // E001 joins group 5 before the members are loaded, so the request carries the
                // members as the form would read them.
                year(QStringLiteral("UPDATE eleve SET id_groupeeleve = 5 WHERE mat = 'E001'"), {});
                GroupPaymentRequest request;
                request.annee = Year;
                request.login = Clerk;
                // The member list comes from LoadGroupMembers for group 5 and Clerk, the same
                // loader the group payment form would use.
                request.members = LoadGroupMembers(5, Clerk).members;
                request.idGroupe = 5;
                request.montant = 500000;
                return [request] { RecordGroupPayment(request); };
            },
            {pensionReduced()},
            {{QStringLiteral("l'élève retiré du groupe"),
              [](const YearSql& year) {
                  year(QStringLiteral("UPDATE eleve SET id_groupeeleve = NULL WHERE mat = 'E001'"), {});
              },
              QStringLiteral("Cet élève n'est plus membre du groupe")},
             suspended(PaymentEntryRules::EleveSuspendu(QStringLiteral("ABENA Jean")))}};
}

WriteFixture examCandidacy()
{
    return {[](const YearSql& year) -> std::function<void()> {
                // As the list of candidates shows him, and his card opens.
                const CandidaturesExamen::Candidature candidature = EnteredCandidate(year);
                // The read is kept as an optional and not passed through required; it is passed
                // unchanged to Enregistrer.
                const std::optional<RecordAsRead> lue = CandidaturesExamen::Lue(*candidature);
                return [candidature, lue] {
                    candidature->SetEPS(QStringLiteral("I"));
                    CandidaturesExamen::Enregistrer(Clerk, *candidature, QStringLiteral("Edition"), lue);
                };
            },
            {{QStringLiteral("la même fiche changée"),
              [](const YearSql& year) { year(QStringLiteral("UPDATE eleve_examen SET epreuve_facultative1 = 'DES'"), {}); },
              Changed}},
            {{QStringLiteral("l'élève supprimé"),
              [](const YearSql& year) { year(QStringLiteral("DELETE FROM eleve WHERE mat = 'E001'"), {}); },
              studentGone},
             {QStringLiteral("l'examen supprimé"),
              [](const YearSql& year) { year(QStringLiteral("DELETE FROM examens WHERE num = 1"), {}); },
              QStringLiteral("Cet examen n'existe plus")},
             {QStringLiteral("la série retirée de l'examen"),
              [](const YearSql& year) { year(QStringLiteral("DELETE FROM examens_series"), {}); },
              QStringLiteral("Cette série n'est plus proposée pour cet examen")}}};
}

WriteFixture matriculeFormat()
{
    return {[](const YearSql&) -> std::function<void()> {
                const std::optional<RecordAsRead> lu = GenerationMatricule::FormatLu(QStringLiteral("3"),
                                                                                     QStringLiteral("6EA"));
                // Only checks that the format was read; the optional itself goes into the closure
                // and on to Enregistrer.
                required(lu);
                return [lu] {
                    const TCParamMatricule format(QStringLiteral("6A"), 0, 0, QStringLiteral("0"), QStringLiteral("#"), 0, 0,
                                                  QStringLiteral("0"), QStringLiteral("*"), 3, 3,
                                                  QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3"),
                                                  QStringLiteral("6EA"));
                    GenerationMatricule::Enregistrer(Clerk, format, lu);
                };
            },
            {{QStringLiteral("un format enregistré pour la classe"),
              [](const YearSql& year) {
                  // Another desk records a format for the same level and class first, so the read,
                  // taken when none existed, no longer matches.
                  year(QStringLiteral("INSERT INTO generation_matricule (prefixe, level, code_entite) "
                                      "VALUES ('B', '3', '6EA')"),
                       {});
              },
              Changed}},
            {{QStringLiteral("la classe supprimée"),
              [](const YearSql& year) { year(QStringLiteral("DELETE FROM classe WHERE code = '6EA'"), {}); },
              QStringLiteral("Cette classe n'existe plus")}}};
}

WriteFixture reportParameters()
{
    return {[](const YearSql&) -> std::function<void()> {
                // A year with no row yet: the first save.
                const std::optional<RecordAsRead> lus = ReportParameters::ReadAsStored();
                return [lus] {
                    const UserSession session = Desk(QStringLiteral("PARAM_GLOBAUX"));
                    ReportParameters::Save(session, QStringLiteral("Reçu A"), QString(), lus);
                };
            },
            {{QStringLiteral("un autre titre enregistré le premier"),
              [](const YearSql& year) {
                  // Another desk's first save writes a row before this one, so the write that
                  // expected no row is refused with Changed.
                  year(QStringLiteral("INSERT INTO parametre_etat (titre_recu) VALUES ('Reçu B')"), {});
              },
              Changed}},
            {}};
}

} // namespace

// Searches a listing for the row whose keyField matches the key and converts it with listed. Keys
// are compared as strings, so an integer key matches a text column. If no row matches, AppError is
// raised.
RecordAsRead AsListed(const SqlResult& list, const QString& keyField, const QVariant& key,
                      RecordAsRead (*listed)(const SqlRow&))
{
    for (const SqlRow row : list.rows) {
        if (row.value(keyField).toString() == key.toString())
            return listed(row);
    }
    throw AppError(QStringLiteral("La liste ne montre pas l'enregistrement à supprimer."));
}

QList<StudentAsListed> StudentsAsListed(const QStringList& matricules)
{
    // One entry per matricule, in the order given. A matricule with no student gets an empty name
    // and class instead of being dropped.
    QList<StudentAsListed> students;
    for (const QString& matricule : matricules) {
        // The name is nom, a space and pnom, then trimmed, so a null pnom leaves no trailing
        // space: ABENA with no first name gives "ABENA".
        const SqlResult row = KVDataModule->Year().run(
            QStringLiteral("SELECT TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) AS nomp, E.idclasse "
                           "FROM eleve E JOIN personne P ON P.mat = E.mat WHERE E.mat = ?"),
            {matricule});
        students.append({matricule, row.isEmpty() ? QString() : row.text(0, QStringLiteral("nomp")),
                         row.isEmpty() ? QString() : row.text(0, QStringLiteral("idclasse"))});
    }
    return students;
}

QStringList ClassTest()
{
    // Creates config 1 and proportion 1. The note row from MarksOf refers to id_proportion 1, so
    // these statements must run before it.
    return {QStringLiteral("INSERT INTO config_nb_devoir_seq (id, classe, matiere, sequence) "
                           "VALUES (1, '6EA', 'FRANCAIS', '1')"),
            QStringLiteral("INSERT INTO proportion_devoirs (id, idconfig, intitule) VALUES (1, 1, 'D1')")};
}

QStringList MarksOf(const QString& matricule)
{
    // Each template takes the matricule in place of %1: MarksOf("E003") gives five inserts, each
    // with mark 12 for 6EA in the first sequence, term or year.
    const QStringList rows = {
        QStringLiteral("INSERT INTO note (eleve, note, id_proportion, proportion) VALUES ('%1', 12, 1, 100)"),
        QStringLiteral("INSERT INTO notes_sequentielles (matiere, eleve, sequence, note, dispense, valide) "
                       "VALUES ('FRANCAIS', '%1', '1', 12, '0', '1')"),
        QStringLiteral("INSERT INTO moyenne_seq (eleve, moyenne, classe, sequence) VALUES ('%1', 12, '6EA', '1')"),
        QStringLiteral("INSERT INTO moyenne_trim (eleve, moyenne, classe, trimestre) VALUES ('%1', 12, '6EA', '1')"),
        QStringLiteral("INSERT INTO moyenne_an (eleve, moyenne, classe) VALUES ('%1', 12, '6EA')"),
    };
    QStringList marks;
    for (const QString& row : rows)
        marks.append(row.arg(matricule));
    return marks;
}

QStringList ClassmateWithMarks()
{
    // Classmate E003 in 6EA with a full set of marks. The branches use him so that E001, put into
    // good standing, is given the same mark rows.
    return QStringList{QStringLiteral("INSERT INTO personne (mat, nom, pnom, typ) VALUES ('E003', 'MBIDA', 'Luc', 'élève')"),
                       QStringLiteral("INSERT INTO eleve (mat, idclasse, dnais) VALUES ('E003', '6EA', '2000-05-02')")}
           + ClassTest() + MarksOf(QStringLiteral("E003"));
}

void LoadSchool(const YearSql& year)
{
    // Parents are inserted before the rows that refer to them: section, then level, class, person
    // and student; fees before tranches; charge category, then charge, expense and line.
    const QStringList rows{
        QStringLiteral("INSERT INTO section (id, code, libelle) VALUES (1, 'FR', 'Francophone')"),
        QStringLiteral("INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, 1)"),
        QStringLiteral("INSERT INTO classe (code, lib, niv) VALUES ('6EA', 'Sixième A', '6E')"),
        QStringLiteral("INSERT INTO personne (mat, nom, pnom, typ) VALUES ('E001', 'ABENA', 'Jean', 'élève')"),
        QStringLiteral("INSERT INTO eleve (mat, idclasse, dnais) VALUES ('E001', '6EA', '2000-01-15')"),
        QStringLiteral("INSERT INTO frais (id, libelle, montant, priorite) VALUES (1, 'Pension', 60000, 1), "
                       "(2, 'Tenue', 10000, 2), (3, 'Cantine', 3000, 3)"),
        QStringLiteral("INSERT INTO tranche (id, id_frais, ordre, montant, date_limite_payement) VALUES "
                       "(11, 1, 1, 60000, '2011-10-15'), (12, 2, 1, 10000, '2011-10-15'), "
                       "(13, 3, 1, 3000, '2011-10-15')"),
        QStringLiteral("INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (1, '6E'), (2, '6E')"),
        QStringLiteral("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant) VALUES ('E001', 11, 60000)"),
        QStringLiteral("INSERT INTO motif_reduction (id, motif, typeReduction, valeurReduction) "
                       "VALUES (1, 'Bourse', 'Montant variable', 3000)"),
        QStringLiteral("INSERT INTO banque (id, nom) VALUES (1, 'Caisse'), (2, 'Banque du Sud')"),
        QStringLiteral("INSERT INTO recu (numero, mat_eleve, montant_du_versement, `date`, heure, login_utilisateur, "
                       "numero_quitancier, id_banque) VALUES ('09001/12', 'E001', 1000, '2011-09-01', '08:00:00', "
                       "'caisse2', '111', 2)"),
        QStringLiteral("INSERT INTO catcharge (id, lib) VALUES (1, 'Entretien')"),
        QStringLiteral("INSERT INTO charge (id, lib, id_categorie) VALUES (1, 'Nettoyage', 1)"),
        QStringLiteral("INSERT INTO depense (id, numero_depense, date_depense) VALUES (1, '0001', '2011-09-02')"),
        QStringLiteral("INSERT INTO lignedepense (id, id_charge, id_depense, mtant) VALUES (1, 1, 1, 6000)"),
        QStringLiteral("INSERT INTO utilisateur (login, pass, nom) VALUES ('poste1', SHA1('x'), 'Poste un')"),
        QStringLiteral("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (1, 'poste1')"),
    };
    for (const QString& sql : rows)
        year(sql, {});
}

const std::map<Write, WriteFixture>& All()
{
    // A function-local static, so the map is built once, on the first call, and the same map is
    // returned afterwards.
    static const std::map<Write, WriteFixture> fixtures = [] {
        std::map<Write, WriteFixture> all{
        {Write::FeeAttachedToLevel, feeAttachedToLevel()},
        {Write::FeeWithdrawnFromLevel, feeWithdrawnFromLevel()},
        {Write::FeeGivenToStudent, feeGivenToStudent()},
        {Write::FeeWithdrawnFromStudent, feeWithdrawnFromStudent()},
        {Write::Reduction, reduction()},
        {Write::Payment, payment()},
        {Write::ReceiptCancellation, receiptCancellation()},
        {Write::ReceiptBankReference, receiptBankReference()},
        {Write::ExpenseCreation, expenseCreation()},
        {Write::ExpenseLineAmount, expenseLineAmount()},
        {Write::ExpenseLineCancellation, expenseLineCancellation()},
        {Write::StudentEdit, studentEdit()},
        {Write::StudentIntoGroup, studentIntoGroup()},
        {Write::GroupPayment, groupPayment()},
        {Write::ExamCandidacy, examCandidacy()},
        {Write::MatriculeFormat, matriculeFormat()},
        {Write::ReportParameters, reportParameters()},
        };
        // std::map::merge keeps the entry already present for any key the two maps share. The
        // merges must come before the at() calls below, because FeeDeletion, NewStudent and
        // LevelDeletion exist only in the merged maps, and at() throws std::out_of_range on a
        // missing key.
        all.merge(AdminWriteFixtures());
        all.merge(StudentWriteFixtures());
        all.merge(StructureFixtures());
        // E001 owes nothing and is in good standing: a fee given to him
        // takes him out of it.
        const QStringList owingNothing = {QStringLiteral("UPDATE tranche_eleve SET montant = 0"),
                                          QStringLiteral("UPDATE eleve SET en_regle = '1'")};
        // Each branch pairs a list of table names with statements that set up one more starting
        // state of the database for the write.
        all.at(Write::FeeAttachedToLevel).branches = {BranchAfter({QStringLiteral("eleve")}, owingNothing)};
        all.at(Write::FeeGivenToStudent).branches = {BranchAfter({QStringLiteral("eleve")}, owingNothing)};
        // E001 owes the withdrawn fee only, and has a reduction on it.
        all.at(Write::FeeWithdrawnFromLevel).branches = {BranchAfter(
            {QStringLiteral("eleve"), QStringLiteral("reduction_frais"), QStringLiteral("tranche_eleve"),
             QStringLiteral("solde_eleve_frais")},
            {QStringLiteral("UPDATE tranche_eleve SET montant = 0"),
             QStringLiteral("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant) VALUES ('E001', 12, 10000)"),
             QStringLiteral("INSERT INTO reduction_frais (id_frais, mat_eleve, montant) VALUES (2, 'E001', 100)")})};
        // The fee deleted is collectable by the clerk, and summed for E001.
        all.at(Write::FeeDeletion).branches = {BranchAfter(
            {QStringLiteral("auth_frais"), QStringLiteral("solde_eleve_frais")},
            {QStringLiteral("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (3, 'poste1')"),
             QStringLiteral("INSERT INTO solde_eleve_frais (mat_eleve, id_frais) VALUES ('E001', 3)")})};
        // A classmate has marks: E001, brought into good standing by the
        // save (his Pension lowered to what it pays), is given their empty rows.
        const QStringList markRows = {QStringLiteral("note"), QStringLiteral("notes_sequentielles"),
                                      QStringLiteral("moyenne_seq"), QStringLiteral("moyenne_trim"),
                                      QStringLiteral("moyenne_an")};
        all.at(Write::Reduction).branches = {BranchAfter(
            markRows + QStringList{QStringLiteral("eleve")},
            ClassmateWithMarks() + QStringList{QStringLiteral("UPDATE tranche SET montant = 3000 WHERE id = 11")})};
        // E001 owes exactly 5000, the amount the single payment pays, so that payment brings him
        // into good standing.
        const QStringList owingWhatIsPaid =
            ClassmateWithMarks() + QStringList{QStringLiteral("UPDATE tranche_eleve SET montant = 5000 WHERE mat_eleve = 'E001'")};
        all.at(Write::Payment).branches = {BranchAfter(markRows, owingWhatIsPaid)};
        // The group payment starts from the same state as the single payment, with the classmate's
        // mark rows.
        all.at(Write::GroupPayment).branches = {BranchAfter(markRows, owingWhatIsPaid)};
        // A new student is given them whatever he owes.
        all.at(Write::NewStudent).branches = {BranchAfter(markRows, ClassmateWithMarks())};
        // Level 5E has a matricule format of its own, which goes with it.
        all.at(Write::LevelDeletion).branches = {BranchAfter(
            {QStringLiteral("generation_matricule")},
            {QStringLiteral("INSERT INTO generation_matricule (level, code_entite) VALUES ('2', '5E')")})};
        // Returned by value into the static, once, after every branch has been attached.
        return all;
    }();
    return fixtures;
}

} // namespace WriteFixtures
