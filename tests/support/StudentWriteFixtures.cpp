/*
 * Builds the fixtures for the writes made on students: exam candidacy, the matricule format,
 * suspension, deletion of one or several students, transfer, new and imported students,
 * re-enrolment from a former year, student groups and photo loading. Each WriteFixture starts with
 * an Opening: it runs on the year's connection, lays down the rows the write needs and reads what
 * the form would show, then returns the closure that performs the save, so anything done between
 * the two looks to the save like another desk's work. After the Opening come two lists of
 * Meanwhile, each pairing a label, a change made through the same year and what the write is
 * expected to report. Some fixtures end with Branches that add rows so the write also reaches the
 * tables it touches only sometimes. StudentWriteFixtures gathers every fixture into one map keyed
 * by Write.
 */
#include "support/AdminWriteFixtures.h"

#include "data/SchoolYear.h"
#include "data/writes/DeleteStudents.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCEleve.h"
#include "data/entities/UniteCExamen.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCParamMatricule.h"
#include "data/entities/UniteCSerie.h"
#include "data/writes/SaveCall.h"
#include "platform/sql/AppError.h"
#include "students/exams/CandidaturesExamen.h"
#include "students/groups/GestionGroupeEleve.h"
#include "students/bulk/ChargementPhotos.h"
#include "students/bulk/StudentImport.h"
#include "students/movements/AjoutAncienEleve.h"
#include "students/movements/TransfertEleves.h"
#include "students/record/ConsultationEleves.h"
#include "students/record/GenerationMatricule.h"
#include "students/record/NouvelEleve.h"
#include "support/BitmapBytes.h"
#include "support/TestServer.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>

#include <memory>

namespace WriteFixtures {

namespace {


// Adds a second class of level 6E beside E001's 6EA. Both movedTo6EB and the plain transfer need
// it.
void addClass6EB(const YearSql& year)
{
    year(QStringLiteral("INSERT INTO classe (code, lib, niv) VALUES ('6EB', 'Sixième B', '6E')"), {});
}

// `told` is what the save must report once E001 has left 6EA. Its only caller, studentDeletion,
// passes ChangedSinceListed, because the deletion still names 6EA, the class the list showed.
Meanwhile movedTo6EB(const QString& told)
{
    return {QStringLiteral("l'élève mis dans une autre classe"),
            [](const YearSql& year) {
                addClass6EB(year);
                year(QStringLiteral("UPDATE eleve SET idclasse = '6EB' WHERE mat = 'E001'"), {});
            },
            told};
}

// The candidacy is read through EnteredCandidate in the opening, before any change made meanwhile.
// Retirer therefore acts on the record as the list showed it, and editing an optional subject
// afterwards must make it report Changed.
WriteFixture candidacyWithdrawal()
{
    return {[](const YearSql& year) -> std::function<void()> {
                // As the list of candidates shows him.
                const CandidaturesExamen::Candidature candidature = EnteredCandidate(year);
                return [candidature] { CandidaturesExamen::Retirer(Clerk, *candidature); };
            },
            {RunsMeanwhile(QStringLiteral("la même fiche changée"),
                           QStringLiteral("UPDATE eleve_examen SET epreuve_facultative1 = 'DES'"), Changed)},
            {}};
}

// The format is keyed by the whole-school level and the code "####". The meanwhile change inserts
// a row under the same code_entite, so a save that read no format finds one already stored and
// must report Changed.
WriteFixture schoolMatriculeFormat()
{
    const QString wholeSchool = QStringLiteral("####");
    return {[wholeSchool](const YearSql&) -> std::function<void()> {
                // None stored yet: the first save.
                const std::optional<RecordAsRead> lu =
                    GenerationMatricule::FormatLu(GenerationMatricule::WholeSchoolLevel, wholeSchool);
                // `lu` is captured as read in the opening, before anything was stored. The save
                // compares against that empty reading, not against a fresh one.
                return [lu, wholeSchool] {
                    const TCParamMatricule format(QStringLiteral("12"), 0, 0, QStringLiteral("0"), QStringLiteral("#"),
                                                  0, 0, QStringLiteral("0"), QStringLiteral("*"), 3, 3,
                                                  QStringLiteral("0"), QStringLiteral("0"),
                                                  GenerationMatricule::WholeSchoolLevel, wholeSchool);
                    GenerationMatricule::Enregistrer(Clerk, format, lu);
                };
            },
            {{QStringLiteral("un format enregistré le premier pour l'établissement"),
              [wholeSchool](const YearSql& year) {
                  year(QStringLiteral("INSERT INTO generation_matricule (prefixe, level, code_entite) VALUES ('B', '0', ?)"),
                       {wholeSchool});
              },
              Changed}},
            {}};
}

// No reading is needed here: the save only names E001. The meanwhile change writes the state the
// label calls already suspended, and Suspendre must report DejaSuspendu rather than suspend him
// again.
WriteFixture studentState()
{
    return {[](const YearSql&) -> std::function<void()> {
                // The list shows him active: "Suspendre".
                return [] { ConsultationEleves::Suspendre(Clerk, QStringLiteral("E001")); };
            },
            {RunsMeanwhile(QStringLiteral("l'élève déjà suspendu"),
                           QStringLiteral("UPDATE eleve SET exclu = '2' WHERE mat = 'E001'"),
                           ConsultationEleves::DejaSuspendu)},
            {}};
}

// A student who holds a valid receipt is not deleted: the one the fixtures
// give E001 is cancelled first.
void cancelReceiptsOfE001(const YearSql& year)
{
    year(QStringLiteral("UPDATE recu SET etat = 'A' WHERE mat_eleve = 'E001'"), {});
}

// E001 holding a row of every kind the school keeps on a student beside his
// person and enrolment: his marks (one of them modified), decision,
// evaluation average, sanction, absence, derogation, text message, photo and
// exam candidacy; a reduction, and on his receipt (cancelled by the
// deletions' fixtures) a fee line and a payment.
const QStringList rowsNamingE001 = ClassTest() + MarksOf(QStringLiteral("E001")) + QStringList{
    QStringLiteral("INSERT INTO modifications_notes (id_note) SELECT id FROM note WHERE eleve = 'E001'"),
    QStringLiteral("INSERT INTO decision (mat, moyenne, decision) VALUES ('E001', 12, 'Admis')"),
    QStringLiteral("INSERT INTO moyenne_evaluation (MATRICULE_ELEVE, moyenne) VALUES ('E001', 12)"),
    QStringLiteral("INSERT INTO sanction (eleve) VALUES ('E001')"),
    QStringLiteral("INSERT INTO absenceelv (eleve) VALUES ('E001')"),
    QStringLiteral("INSERT INTO derogation (eleve) VALUES ('E001')"),
    QStringLiteral("INSERT INTO sms (mat_eleve) VALUES ('E001')"),
    QStringLiteral("INSERT INTO photos (matricule, photo) VALUES ('E001', NULL)"),
    QStringLiteral("INSERT INTO examens (num, nom) VALUES (1, 'BEPC')"),
    QStringLiteral("INSERT INTO series (num, nom) VALUES (1, 'Générale')"),
    QStringLiteral("INSERT INTO eleve_examen (mat_eleve, num_examen, num_serie) VALUES ('E001', 1, 1)"),
    QStringLiteral("INSERT INTO reduction_frais (id_frais, mat_eleve, montant) VALUES (1, 'E001', 100)"),
    QStringLiteral("INSERT INTO recu_frais (numero_recu, id_frais_niveau, montant_du_versement) "
                   "SELECT '09001/12', id, 1000 FROM frais_niveau WHERE id_frais = 1"),
    QStringLiteral("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) "
                   "SELECT '09001/12', id, 1000 FROM tranche_eleve WHERE mat_eleve = 'E001'"),
};

// The case of every table a deletion of E001 writes only when he has rows there.
Branch everyRowOfE001(Write write)
{
    return BranchAfter(WriteCatalogue::Of(write).sometimes, rowsNamingE001);
}

// The arguments give the name and class of E001 as the list displays them, so any difference from
// the stored row counts as changed since listed. The receipt is cancelled in the opening because a
// student with a valid receipt is not deleted.
WriteFixture studentDeletion()
{
    return {[](const YearSql& year) -> std::function<void()> {
                cancelReceiptsOfE001(year);
                return [] {
                    ConsultationEleves::Supprimer(Clerk, QStringLiteral("E001"), QStringLiteral("ABENA"),
                                                  QStringLiteral("Jean"), QStringLiteral("6EA"));
                };
            },
            {movedTo6EB(ChangedSinceListed)},
            {},
            {everyRowOfE001(Write::StudentDeletion)}};
}

// E001, his receipt cancelled, moved from 6EA to `destination` of level
// `level` as the transfer form chose them, his marks matched to its tests.
Opening transferredTo(const QString& level, const QString& destination)
{
    // The level objects, class objects and mark correspondence are all built in the opening. As a
    // result the transfer runs on the form's choices even if the database changes in between.
    return [level, destination](const YearSql& year) -> std::function<void()> {
        cancelReceiptsOfE001(year);
        // The source level gets order 1 and the target level order 2. The target uses the `level`
        // code as its name too.
        const auto niveauSource = std::make_shared<TCNiveau>(QStringLiteral("6E"), QStringLiteral("Sixième"), 1);
        const auto niveauCible = std::make_shared<TCNiveau>(level, level, 2);
        const auto source = std::make_shared<TCClasse>(niveauSource, QStringLiteral("6EA"), QStringLiteral("Sixième A"));
        const auto cible = std::make_shared<TCClasse>(niveauCible, destination, destination);
        const auto abena = std::make_shared<TCEleve>(QStringLiteral("E001"), QStringLiteral("ABENA"),
                                                     QStringLiteral("Jean"), QStringLiteral("Non"),
                                                     QStringLiteral("Non"), QStringLiteral("M"));
        // The correspondence is computed from each class's subjects as they stand in the opening.
        // In the branch, 5EA has no classe_matiere rows, so none of E001's subjects find a match
        // there.
        const TransfertEleves::CorrespondanceNotes notes = TransfertEleves::Correspondance(
            source->GetCode(), destination, TransfertEleves::MatieresDeClasse(source->GetCode()),
            TransfertEleves::MatieresDeClasse(destination));
        return [source, cible, abena, notes] { TransfertEleves::Transferer({abena}, *source, *cible, notes, Clerk, Year); };
    };
}

// The main case moves E001 between two classes of level 6E with an empty mark correspondence. The
// branch moves him to another level, where his fee rows, his cancelled receipt and his marks leave
// with him.
WriteFixture studentTransfer()
{
    // To class 5EA of level 5E, which teaches none of his subjects: his fee
    // rows, his cancelled receipt and his marks go.
    const Branch toAnotherLevel{
        WriteCatalogue::Of(Write::StudentTransfer).sometimes,
        [](const YearSql& year) {
            // rowsNamingE001 gives him a receipt and rows in the sometimes-written tables. The
            // three extra rows give 6EA a subject and create the 5E level and the 5EA class the
            // transfer targets. The receipt is then cancelled by transferredTo's opening.
            for (const QString& row : rowsNamingE001
                                          + QStringList{
                                              QStringLiteral("INSERT INTO classe_matiere (classe, matiere) "
                                                             "VALUES ('6EA', 'FRANCAIS')"),
                                              QStringLiteral("INSERT INTO niveau (code, nom, ordre, id_section) "
                                                             "VALUES ('5E', 'Cinquième', 2, 1)"),
                                              QStringLiteral("INSERT INTO classe (code, lib, niv) "
                                                             "VALUES ('5EA', 'Cinquième A', '5E')")})
                year(row, {});
        },
        transferredTo(QStringLiteral("5E"), QStringLiteral("5EA"))};
    return {[](const YearSql& year) -> std::function<void()> {
                addClass6EB(year);
                // The classes as the transfer form chose them, both of level 6E.
                const auto sixieme = std::make_shared<TCNiveau>(QStringLiteral("6E"), QStringLiteral("Sixième"), 1);
                const auto source =
                    std::make_shared<TCClasse>(sixieme, QStringLiteral("6EA"), QStringLiteral("Sixième A"));
                const auto destination =
                    std::make_shared<TCClasse>(sixieme, QStringLiteral("6EB"), QStringLiteral("Sixième B"));
                const auto abena = std::make_shared<TCEleve>(QStringLiteral("E001"), QStringLiteral("ABENA"),
                                                             QStringLiteral("Jean"), QStringLiteral("Non"),
                                                             QStringLiteral("Non"), QStringLiteral("M"));
                return [source, destination, abena] {
                    // `{}` is the mark correspondence. The main case leaves it empty because both
                    // classes share level 6E.
                    TransfertEleves::Transferer({abena}, *source, *destination, {}, Clerk, Year);
                };
            },
            {{QStringLiteral("l'élève mis dans une autre classe"),
              [](const YearSql& year) {
                  // This case moves him to a third class, 6EC, not to 6EB, because 6EB is the
                  // destination. Putting him there would make the transfer look already done
                  // instead of reporting EleveDeplace.
                  year(QStringLiteral("INSERT INTO classe (code, lib, niv) VALUES ('6EC', 'Sixième C', '6E')"), {});
                  year(QStringLiteral("UPDATE eleve SET idclasse = '6EC' WHERE mat = 'E001'"), {});
              },
              TransfertEleves::EleveDeplace}},
            {RunsMeanwhile(QStringLiteral("la classe de destination supprimée"),
                           QStringLiteral("DELETE FROM classe WHERE code = '6EB'"),
                           QStringLiteral("Cette classe n'existe plus")),
             RunsMeanwhile(QStringLiteral("l'élève supprimé"),
                           QStringLiteral("DELETE FROM eleve WHERE mat = 'E001'"),
                           QStringLiteral("Impossible de trouver un élève"))},
            {toAnotherLevel}};
}

// This change is shared by newStudent, studentImport and formerStudentEnrolment, which all write
// into 6EA. Each of them must fail with the text "Cette classe n'existe plus".
Meanwhile classDeleted()
{
    return RunsMeanwhile(QStringLiteral("la classe supprimée"),
                         QStringLiteral("DELETE FROM classe WHERE code = '6EA'"),
                         QStringLiteral("Cette classe n'existe plus"));
}

// Everything happens inside the closure: the new student E002 is only filled in and saved at write
// time. Only a change to his class, 6EA, is expected to stop him.
WriteFixture newStudent()
{
    return {[](const YearSql&) -> std::function<void()> {
                return [] {
                    NouvelEleve eleve;
                    eleve.Matricule = QStringLiteral("E002");
                    eleve.Nom = QStringLiteral("BELLA");
                    eleve.Classe = QStringLiteral("6EA");
                    eleve.Enregistrer(Clerk);
                };
            },
            {},
            {classDeleted()}};
}

// A class list of three students with their matricules, imported into 6EA.
WriteFixture studentImport()
{
    return {[](const YearSql&) -> std::function<void()> {
                // Passing Year and Clerk binds the import to the current year and to the clerk who
                // makes every other save here.
                auto import = std::make_shared<StudentImport>(StudentImportRequest{
                    QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/workbooks/students-with-matricule.xlsx"), true,
                    true, QStringLiteral("6EA"), Year, Clerk});
                // Load and Validate run in the opening, so the workbook is read before the class
                // can be deleted. A truthy result from either stops the fixture before any write.
                if (import->Load() || import->Validate())
                    throw AppError(QStringLiteral("La fixture n'a pas pu lire le classeur."));
                // The callback returns true for every string it receives, so no question raised
                // during the write stops it.
                return [import] { import->Write([](const QString&) { return true; }); };
            },
            {},
            {classDeleted()}};
}

// The former year the student comes back from, made for the save and
// dropped once it is done.
const QString formerYear = QStringLiteral("2010/2011");

// NGONO Paul (E009) of the former year re-enrolled in 6EA; `formerRows`,
// written in the former year beside his person, are what it kept of him.
Opening formerStudentEnrolled(const QStringList& formerRows)
{
    // The former year database is created on each run of the opening. Its rows are written through
    // the current year's connection, using the bd_2010_2011 qualified name.
    return [formerRows](const YearSql& year) -> std::function<void()> {
        TestServer::instance().createYearDatabase(formerYear);
        // E009 exists only as a person in the former year. He has no enrolment there, so he is
        // what the re-enrolment reads back.
        year(QStringLiteral("INSERT INTO bd_2010_2011.personne (mat, nom, pnom, typ) "
                            "VALUES ('E009', 'NGONO', 'Paul', 'élève')"),
             {});
        for (const QString& row : formerRows)
            year(row, {});
        AjoutAncienEleve::Ancien ancien;
        ancien.mat = QStringLiteral("E009");
        ancien.nom = QStringLiteral("NGONO");
        ancien.pnom = QStringLiteral("Paul");
        ancien.sexe = QStringLiteral("M");
        ancien.dnais = QDate(2000, 3, 4);
        ancien.ordre = 1;
        return [ancien] {
            // The guard drops the former year database when the closure ends, whether Inscrire
            // returns or throws. The next run's createYearDatabase then starts from nothing.
            const auto dropped = qScopeGuard([] { TestServer::instance().dropDatabase(YearDatabaseName(formerYear)); });
            AjoutAncienEleve::Inscrire({ancien}, YearDatabaseName(formerYear), QStringLiteral("6EA"), 1, 1, Clerk);
        };
    };
}

// The photos branch adds nothing to the current year. It only reruns the opening with a photo row
// for E009 in the former year, so the re-enrolment also copies into the photos table.
WriteFixture formerStudentEnrolment()
{
    return {formerStudentEnrolled({}),
            {},
            {classDeleted()},
            {{{QStringLiteral("photos")},
              [](const YearSql&) {},
              formerStudentEnrolled({QStringLiteral("INSERT INTO bd_2010_2011.photos (matricule, photo) "
                                                    "VALUES ('E009', 'BM-photo')")})}}};
}

// E002 is added in 6EA, and the list holds E002 before E001. A change to E002 is therefore met
// while he is still in the list. Renaming him must give ChangedSinceListed, and deleting his
// enrolment must give the message text.
WriteFixture studentsDeletion()
{
    return {[](const YearSql& year) -> std::function<void()> {
                year(QStringLiteral("INSERT INTO personne (mat, nom, pnom, typ) VALUES ('E002', 'BELLA', 'Anne', 'élève')"),
                     {});
                year(QStringLiteral("INSERT INTO eleve (mat, idclasse) VALUES ('E002', '6EA')"), {});
                cancelReceiptsOfE001(year);
                const QList<StudentAsListed> listed = StudentsAsListed({QStringLiteral("E002"), QStringLiteral("E001")});
                // `listed` holds both students as the list showed them in the opening. The
                // deletion compares each one against that reading.
                return [listed] { DeleteStudents(Clerk, listed); };
            },
            {RunsMeanwhile(QStringLiteral("un élève de la liste renommé"),
                           QStringLiteral("UPDATE personne SET nom = 'BELLA-NGO' WHERE mat = 'E002'"),
                           ChangedSinceListed)},
            {RunsMeanwhile(QStringLiteral("un élève de la liste déjà supprimé"),
                           QStringLiteral("DELETE FROM eleve WHERE mat = 'E002'"),
                           QStringLiteral("Cet élève n'existe plus"))},
            {everyRowOfE001(Write::StudentsDeletion)}};
}

// This uses INSERT IGNORE, so if a row with id 5 already exists the statement does not fail on a
// duplicate key. It keeps the existing row instead.
void addGroup(const YearSql& year)
{
    year(QStringLiteral("INSERT IGNORE INTO groupeeleve (id_groupeeleve, nom_groupeeleve) VALUES (5, 'Fratrie')"), {});
}

// Creation is run with no competing change: a new group has nothing read earlier that another desk
// could alter.
WriteFixture studentGroupCreation()
{
    return {[](const YearSql&) -> std::function<void()> {
                return [] { GestionGroupeEleve::Creer(QStringLiteral("Cousins"), Clerk); };
            },
            {},
            {}};
}

WriteFixture studentGroupRename()
{
    return {[](const YearSql& year) -> std::function<void()> {
                addGroup(year);
                // The group row is read in the opening. Renommer gets that reading and must report
                // Changed when the stored name no longer matches it.
                const RecordAsRead lu = GestionGroupeEleve::Lire(5);
                return [lu] { GestionGroupeEleve::Renommer(lu, QStringLiteral("Famille"), Clerk); };
            },
            {RunsMeanwhile(QStringLiteral("un autre nom enregistré"),
                           QStringLiteral("UPDATE groupeeleve SET nom_groupeeleve = 'Frères' WHERE id_groupeeleve = 5"),
                           Changed)},
            {}};
}

WriteFixture studentGroupDeletion()
{
    return {[](const YearSql& year) -> std::function<void()> {
                addGroup(year);
                // Only the id and the name as listed are passed. Renaming the group gives
                // ChangedSinceListed, and deleting it gives the "n'existe plus" text.
                return [] { GestionGroupeEleve::Supprimer(5, QStringLiteral("Fratrie"), Clerk); };
            },
            {RunsMeanwhile(QStringLiteral("le groupe renommé depuis l'affichage de la liste"),
                           QStringLiteral("UPDATE groupeeleve SET nom_groupeeleve = 'Fratrie B' WHERE id_groupeeleve = 5"),
                           ChangedSinceListed)},
            {RunsMeanwhile(QStringLiteral("le groupe déjà supprimé"),
                           QStringLiteral("DELETE FROM groupeeleve WHERE id_groupeeleve = 5"),
                           QStringLiteral("Ce groupe d'élèves n'existe plus"))}};
}

WriteFixture studentOutOfGroup()
{
    // E001 is put in group 5 in the opening. The meanwhile change clears his group, so
    // RetirerMembre finds him already out and must report DejaRetire.
    return {[](const YearSql& year) -> std::function<void()> {
                addGroup(year);
                year(QStringLiteral("UPDATE eleve SET id_groupeeleve = 5 WHERE mat = 'E001'"), {});
                return [] {
                    GestionGroupeEleve::RetirerMembre(QStringLiteral("E001"), QStringLiteral("ABENA Jean"), 5,
                                                      QStringLiteral("Fratrie"), Clerk);
                };
            },
            {RunsMeanwhile(QStringLiteral("l'élève déjà retiré du groupe"),
                           QStringLiteral("UPDATE eleve SET id_groupeeleve = NULL WHERE mat = 'E001'"),
                           GestionGroupeEleve::DejaRetire)},
            {}};
}

WriteFixture studentPhotosLoading()
{
    return {[](const YearSql&) -> std::function<void()> {
                // The directory is held by a shared pointer that the closure captures. It stays on
                // disk until the closure is destroyed, then QTemporaryDir removes it.
                auto dossier = std::make_shared<QTemporaryDir>();
                // The file name carries the matricule E001. Once E001 is deleted meanwhile, that
                // name is the file the loader reports as ignored.
                QFile photo(dossier->filePath(QStringLiteral("E001.bmp")));
                if (!photo.open(QIODevice::WriteOnly) || photo.write(bmpBytes(4, 4)) <= 0)
                    throw AppError(QStringLiteral("La fixture n'a pas pu écrire la photo."));
                photo.close();
                return [dossier] {
                    QStringList told;
                    // Fichiers lists the directory at write time, not in the opening. Each cause
                    // passed to the callback is collected in `told` in the order it is given.
                    const ChargementPhotos::Bilan bilan = ChargementPhotos::Charger(
                        Clerk, ChargementPhotos::Fichiers(dossier->path()),
                        [&told](const QString&, const QString& cause) { told.append(cause); });
                    // What the user is told of a run that saved nothing.
                    if (bilan.importees == 0)
                        throw AppError((told << ChargementPhotos::Resume(bilan)).join(QStringLiteral("\r\n")));
                };
            },
            {},
            {RunsMeanwhile(QStringLiteral("l'élève supprimé"),
                           QStringLiteral("DELETE FROM eleve WHERE mat = 'E001'"),
                           QStringLiteral("Aucun élève n'a le matricule de ces fichiers, ignorés : E001.bmp"))}};
}

} // namespace

// Enters one BEPC candidate, E001, for exam 1 and series 1. It then reads him back the way the
// list of candidates does. Any count other than exactly one stops the fixture.
CandidaturesExamen::Candidature EnteredCandidate(const YearSql& year)
{
    year(QStringLiteral("INSERT INTO examens (num, nom) VALUES (1, 'BEPC')"), {});
    year(QStringLiteral("INSERT INTO series (num, nom) VALUES (1, 'Générale')"), {});
    year(QStringLiteral("INSERT INTO examens_series (num_examen, num_serie) VALUES (1, 1)"), {});
    year(QStringLiteral("INSERT INTO eleve_examen (id, mat_eleve, num_examen, num_serie, eps, "
                        "epreuve_facultative1, epreuve_facultative2) VALUES (1, 'E001', 1, 1, 'A', '', '')"),
         {});
    const auto candidats = CandidaturesExamen::Candidats(std::make_shared<TCExamen>(1, QStringLiteral("BEPC")),
                                                         std::make_shared<TCSerie>(1, QStringLiteral("Générale")),
                                                         false);
    // More than one row would mean the base fixture already held candidates for this exam and
    // series. Zero rows would mean the read filters him out, and first() on an empty list must not
    // be reached.
    if (candidats.size() != 1)
        throw AppError(QStringLiteral("La fixture n'a pas trouvé le candidat."));
    return candidats.first();
}

// Each fixture is built once when the map is made. The openings and closures inside them run only
// when the map's user calls them.
std::map<Write, WriteFixture> StudentWriteFixtures()
{
    return {
        {Write::CandidacyWithdrawal, candidacyWithdrawal()},
        {Write::SchoolMatriculeFormat, schoolMatriculeFormat()},
        {Write::StudentState, studentState()},
        {Write::StudentDeletion, studentDeletion()},
        {Write::StudentTransfer, studentTransfer()},
        {Write::NewStudent, newStudent()},
        {Write::StudentImport, studentImport()},
        {Write::FormerStudentEnrolment, formerStudentEnrolment()},
        {Write::StudentsDeletion, studentsDeletion()},
        {Write::StudentGroupCreation, studentGroupCreation()},
        {Write::StudentGroupRename, studentGroupRename()},
        {Write::StudentGroupDeletion, studentGroupDeletion()},
        {Write::StudentOutOfGroup, studentOutOfGroup()},
        {Write::StudentPhotosLoading, studentPhotosLoading()},
    };
}

} // namespace WriteFixtures
