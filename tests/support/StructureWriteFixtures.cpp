/*
 * Builds the write fixtures for the school's structure forms. Each fixture first loads extra rows
 * into the year database, then reads what the form reads and returns the save as a closure, to be
 * called later. Its two Meanwhile lists hold statements another desk runs: some change the rows
 * read, others delete a record the write names or deletes, each paired with what the save must
 * answer. Deletion fixtures turn a refused deletion into an AppError, so every save reports
 * failure the same way.
 */
#include "support/StructureWriteFixtures.h"

#include "data/RecordAsRead.h"
#include "data/SchoolRecord.h"
#include "data/UserSession.h"
#include "expenses/CategoriesCharge.h"
#include "expenses/Charges.h"
#include "fees/setup/CatalogueFrais.h"
#include "fees/setup/GestionMotifReduction.h"
#include "platform/sql/AppError.h"
#include "shell/structure/ManageBanque.h"
#include "shell/structure/ManageClasse.h"
#include "shell/structure/ManageExamen.h"
#include "shell/structure/ManageLangue.h"
#include "shell/structure/ManageNiveau.h"
#include "shell/structure/ManageSalle.h"
#include "shell/structure/ManageSection.h"
#include "shell/structure/ManageSerie.h"

#include <QDate>

namespace WriteFixtures {

namespace {


using Save = std::function<void()>;

// The structure the common school lacks: three languages (the sections and
// classes taught in the first two), a room, two series (the first offered by
// the exam BEPC), and a record of each kind that nothing names, to delete.
void loadStructure(const YearSql& year)
{
    // Order matters: the languages come before the updates and the section that point at them, and
    // exam 1 and series 1 come before the row linking them. Rows read below but not inserted here
    // (section 1, level 6E, class 6EA, fee 3, reason 1, category 1, charge 1) must already be in
    // the common school.
    const QStringList rows{
        QStringLiteral("INSERT INTO langue (id, code, libelle) VALUES (1, 'FR', 'Français'), (2, 'EN', 'Anglais'), "
                       "(3, 'DE', 'Allemand')"),
        QStringLiteral("UPDATE section SET id_langue = 1"),
        QStringLiteral("UPDATE classe SET id_langue = 1"),
        QStringLiteral("INSERT INTO section (id, code, libelle, id_langue) VALUES (2, 'EN', 'Anglophone', 2)"),
        QStringLiteral("INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('5E', 'Cinquième', 2, 1)"),
        QStringLiteral("INSERT INTO classe (code, lib, niv, id_langue) VALUES ('6EB', 'Sixième B', '6E', 1)"),
        QStringLiteral("INSERT INTO salle (id, nom, capacite) VALUES (1, 'Salle 1', 40)"),
        QStringLiteral("INSERT INTO series (num, nom) VALUES (1, 'Générale'), (2, 'Littéraire')"),
        QStringLiteral("INSERT INTO examens (num, nom) VALUES (1, 'BEPC')"),
        QStringLiteral("INSERT INTO examens_series (num_examen, num_serie) VALUES (1, 1)"),
        QStringLiteral("INSERT INTO banque (id, nom, numero_compte) VALUES (3, 'Banque du Nord', '333')"),
        QStringLiteral("INSERT INTO catcharge (id, lib) VALUES (2, 'Divers')"),
        QStringLiteral("INSERT INTO charge (id, lib, id_categorie) VALUES (2, 'Balais', 1)"),
    };
    // Each statement runs with no bound values.
    for (const QString& sql : rows)
        year(sql, {});
}

// A form's write, once the structure is loaded: `read` reads what the form
// reads and returns the save.
WriteFixture write(std::function<Save()> read, QList<Meanwhile> rowsChanged = {},
                   QList<Meanwhile> recordsGone = {})
{
    // The structure is loaded and read is called when the fixture's setup runs, while the save it
    // returns runs later, when the case calls it.
    return {[read](const YearSql& year) {
                loadStructure(year);
                return read();
            },
            std::move(rowsChanged), std::move(recordsGone)};
}

Meanwhile rowChanged(const QString& sql)
{
    // Pairs the label with the statement and Changed, the answer expected when the row read was
    // changed.
    return RunsMeanwhile(QStringLiteral("la fiche changée"), sql, Changed);
}

// A record deleted from its list: changed by another desk since the list
// showed it, it is not deleted.
Meanwhile changedSinceListed(const QString& sql)
{
    return RunsMeanwhile(QStringLiteral("changé depuis l'affichage de la liste"), sql, ChangedSinceListed);
}

Meanwhile gone(const QString& sql, const RecordLock& record)
{
    // The label carries the table name, so cases that delete different records are told apart; the
    // answer expected is the record's goneMessage.
    return RunsMeanwhile(QStringLiteral("supprimé par un autre poste : ") + record.table, sql, record.goneMessage);
}

// A deletion that returned its refusal (nothing deleted) raises it, as the
// form would show it.
void refusedUnless(bool deleted)
{
    // For deletions that return whether they deleted.
    if (!deleted)
        throw AppError(QStringLiteral("La suppression a été refusée."));
}

void refusedUnless(const QString& refusal)
{
    // For deletions that return their refusal as text, where empty means done.
    if (!refusal.isEmpty())
        throw AppError(refusal);
}

// The rights given to Desk by the forms that take one; the other forms act as Clerk.
const QString sections = QStringLiteral("GESTION_SECTIONS");
const QString reductions = QStringLiteral("REDUCTION_FRAIS_PAR_ELEVE");
const QString expenses = QStringLiteral("NOTE_IMPRESSION");

void addLanguages(std::map<Write, WriteFixture>& fixtures)
{
    // A creation reads nothing and names no record that could go, so it has no Meanwhile list.
    fixtures[Write::LanguageCreation] = write([] {
        return [] { ManageLangue(Desk(sections)).Create(QStringLiteral("ES"), QStringLiteral("Espagnol")); };
    });
    fixtures[Write::LanguageEdit] = write(
        [] {
            // The record as read is captured by value in the save, so the save carries the state
            // seen before any Meanwhile statement ran.
            const RecordAsRead lue = ManageLangue::Read(2);
            return [lue] { ManageLangue(Desk(sections)).Modify(lue, QStringLiteral("English")); };
        },
        {rowChanged(QStringLiteral("UPDATE langue SET libelle = 'Inglés' WHERE id = 2"))});
    fixtures[Write::LanguageDeletion] = write(
        [] {
            // Language 3 is named by no section or class, so only its own change or deletion can
            // stop its deletion.
            const RecordAsRead listed = AsListed(ManageLangue(Desk(sections)).List(), "id", 3, ManageLangue::Listed);
            return [listed] { refusedUnless(ManageLangue(Desk(sections)).Delete(listed)); };
        },
        {changedSinceListed(QStringLiteral("UPDATE langue SET libelle = 'Deutsch' WHERE id = 3"))},
        {gone(QStringLiteral("DELETE FROM langue WHERE id = 3"), SchoolRecord::Language(3))});
}

void addSections(std::map<Write, WriteFixture>& fixtures)
{
    // Language 2 is shared: the section creation and the section edit both name it.
    const Meanwhile languageGone = gone(QStringLiteral("DELETE FROM langue WHERE id = 2"), SchoolRecord::Language(2));
    fixtures[Write::SectionCreation] = write(
        [] {
            return [] {
                ManageSection(Desk(sections)).Create(QStringLiteral("BIL"), QStringLiteral("Bilingue"), 2);
            };
        },
        {}, {languageGone});
    fixtures[Write::SectionEdit] = write(
        [] {
            const RecordAsRead lue = ManageSection::Read(1);
            return [lue] { ManageSection(Desk(sections)).Modify(lue, QStringLiteral("Francophone B"), 2); };
        },
        {rowChanged(QStringLiteral("UPDATE section SET libelle = 'Franco' WHERE id = 1"))}, {languageGone});
    fixtures[Write::SectionDeletion] = write(
        [] {
            // Section 2 is named by no level, since level 5E is in section 1.
            const RecordAsRead listed = AsListed(ManageSection(Desk(sections)).List(), "id", 2, ManageSection::Listed);
            return [listed] { refusedUnless(ManageSection(Desk(sections)).Delete(listed)); };
        },
        {changedSinceListed(QStringLiteral("UPDATE section SET libelle = 'English' WHERE id = 2"))},
        {gone(QStringLiteral("DELETE FROM section WHERE id = 2"), SchoolRecord::Section(2))});
}

void addLevels(std::map<Write, WriteFixture>& fixtures)
{
    // Every level written here is in section 1.
    const Meanwhile sectionGone = gone(QStringLiteral("DELETE FROM section WHERE id = 1"), SchoolRecord::Section(1));
    fixtures[Write::LevelCreation] = write(
        [] { return [] { ManageNiveau(Clerk).Add(QStringLiteral("4E"), QStringLiteral("Quatrième"), 3, 1); }; }, {},
        {sectionGone});
    // The same values as LevelCreation, by the other entry point.
    fixtures[Write::LevelAddedFromClasses] = write(
        [] { return [] { ManageNiveau(Clerk).Insert(QStringLiteral("4E"), QStringLiteral("Quatrième"), 3, 1); }; },
        {}, {sectionGone});
    fixtures[Write::LevelEdit] = write(
        [] {
            const RecordAsRead lu = ManageNiveau::Read(QStringLiteral("6E"));
            return [lu] { ManageNiveau(Clerk).Modify(lu, QStringLiteral("Sixième année"), 1); };
        },
        {rowChanged(QStringLiteral("UPDATE niveau SET nom = '6e' WHERE code = '6E'"))}, {sectionGone});
    fixtures[Write::LevelDeletion] = write(
        [] {
            const RecordAsRead listed =
                AsListed(ManageNiveau(Clerk).List({}, {}, "nom", "asc"), "code", "5E", ManageNiveau::Listed);
            return [listed] {
                // Delete returns a DeleteRefusal, and only None counts as deleted.
                refusedUnless(ManageNiveau(Clerk).Delete(listed) == ManageNiveau::DeleteRefusal::None);
            };
        },
        {changedSinceListed(QStringLiteral("UPDATE niveau SET nom = '5e' WHERE code = '5E'"))},
        {gone(QStringLiteral("DELETE FROM niveau WHERE code = '5E'"), SchoolRecord::Level(QStringLiteral("5E")))});
}

void addClasses(std::map<Write, WriteFixture>& fixtures)
{
    // Each deletion takes away one record that the class's arguments name: level 6E, language 1,
    // series 1.
    const QList<Meanwhile> namedGone{
        gone(QStringLiteral("DELETE FROM niveau WHERE code = '6E'"), SchoolRecord::Level(QStringLiteral("6E"))),
        gone(QStringLiteral("DELETE FROM langue WHERE id = 1"), SchoolRecord::Language(1)),
        gone(QStringLiteral("DELETE FROM series WHERE num = 1"), SchoolRecord::Series(1)),
    };
    fixtures[Write::ClassCreation] = write(
        [] {
            return [] {
                ManageClasse(Clerk).Add(QStringLiteral("6EC"), QStringLiteral("Sixième C"), QStringLiteral("6E"), 1, 1);
            };
        },
        {}, namedGone);
    fixtures[Write::ClassEdit] = write(
        [] {
            const RecordAsRead lue = ManageClasse::Read(QStringLiteral("6EA"));
            return [lue] {
                ManageClasse(Clerk).Modify(lue, QStringLiteral("Sixième A1"), QStringLiteral("6E"), 1, 1);
            };
        },
        {rowChanged(QStringLiteral("UPDATE classe SET lib = '6e A' WHERE code = '6EA'"))}, namedGone);
    fixtures[Write::ClassDeletion] = write(
        [] {
            const RecordAsRead listed = AsListed(ManageClasse(Clerk).List(ManageClasse::Critere::Code, {}, {}, {}, {}),
                                                 "code", "6EB", ManageClasse::Listed);
            return [listed] { refusedUnless(ManageClasse(Clerk).Delete(listed)); };
        },
        {changedSinceListed(QStringLiteral("UPDATE classe SET lib = '6e B' WHERE code = '6EB'"))},
        {gone(QStringLiteral("DELETE FROM classe WHERE code = '6EB'"), SchoolRecord::Class(QStringLiteral("6EB")))});
    // 6EB set up in the marks module (a lesson, a subject, a test with no
    // mark yet) and given a matricule format: all of it goes with the class.
    fixtures[Write::ClassDeletion].branches = {BranchAfter(
        WriteCatalogue::Of(Write::ClassDeletion).sometimes,
        {QStringLiteral("INSERT INTO classe_lecon (code_classe) VALUES ('6EB')"),
         QStringLiteral("INSERT INTO classe_matiere (classe, matiere) VALUES ('6EB', 'FRANCAIS')"),
         QStringLiteral("INSERT INTO config_nb_devoir_seq (id, classe, matiere, sequence) VALUES (7, '6EB', 'FRANCAIS', '1')"),
         QStringLiteral("INSERT INTO proportion_devoirs (idconfig, intitule) VALUES (7, 'D1')"),
         QStringLiteral("INSERT INTO generation_matricule (level, code_entite) VALUES ('3', '6EB')")})};
}

void addRoomsExamsAndSeries(std::map<Write, WriteFixture>& fixtures)
{
    // Room, series and bank creations name no other record, so they have no Meanwhile list.
    fixtures[Write::RoomCreation] =
        write([] { return [] { ManageSalle(Clerk).Add(QStringLiteral("Salle 2"), 30); }; });
    fixtures[Write::RoomEdit] = write(
        [] {
            const RecordAsRead lue = ManageSalle::Read(1);
            return [lue] { ManageSalle(Clerk).Modify(lue, QStringLiteral("Salle A"), 40); };
        },
        {rowChanged(QStringLiteral("UPDATE salle SET capacite = 50 WHERE id = 1"))});
    fixtures[Write::RoomDeletion] = write(
        [] {
            // Room 1 is the only room loaded, and nothing in the loaded rows names it.
            const RecordAsRead listed =
                AsListed(ManageSalle(Clerk).List({}, "nom", "asc"), "id", 1, ManageSalle::Listed);
            return [listed] { refusedUnless(ManageSalle(Clerk).Delete(listed) == ManageSalle::DeleteRefusal::None); };
        },
        {changedSinceListed(QStringLiteral("UPDATE salle SET capacite = 45 WHERE id = 1"))},
        {gone(QStringLiteral("DELETE FROM salle WHERE id = 1"), SchoolRecord::Room(1))});

    // Both the exam creation and the exam edit offer series 1 ("Générale").
    const Meanwhile seriesGone = gone(QStringLiteral("DELETE FROM series WHERE num = 1"), SchoolRecord::Series(1));
    fixtures[Write::ExamCreation] = write(
        [] {
            return [] { ManageExamen(Clerk).Create(QStringLiteral("Probatoire"), {QStringLiteral("Générale")}); };
        },
        {}, {seriesGone});
    fixtures[Write::ExamEdit] = write(
        [] {
            const RecordAsRead lu = ManageExamen::Read(1);
            return [lu] {
                ManageExamen(Clerk).Modify(lu, QStringLiteral("BEPC 2"), {QStringLiteral("Générale")});
            };
        },
        {rowChanged(QStringLiteral("INSERT INTO examens_series (num_examen, num_serie) VALUES (1, 2)"))},
        {seriesGone});
    fixtures[Write::ExamDeletion] = write(
        [] {
            const RecordAsRead listed = AsListed(ManageExamen(Clerk).List(), "num", 1, ManageExamen::Listed);
            return [listed] { refusedUnless(ManageExamen(Clerk).Delete(listed)); };
        },
        {changedSinceListed(QStringLiteral("UPDATE examens SET nom = 'BEPC bis' WHERE num = 1"))},
                                          {gone(QStringLiteral("DELETE FROM examens WHERE num = 1"),
                                                SchoolRecord::Exam(1))});

    fixtures[Write::SeriesCreation] =
        write([] { return [] { ManageSerie(Clerk).Create(QStringLiteral("Scientifique")); }; });
    fixtures[Write::SeriesEdit] = write(
        [] {
            const RecordAsRead lue = ManageSerie::Read(2);
            return [lue] { ManageSerie(Clerk).Modify(lue, QStringLiteral("Lettres")); };
        },
        {rowChanged(QStringLiteral("UPDATE series SET nom = 'A' WHERE num = 2"))});
    fixtures[Write::SeriesDeletion] = write(
        [] {
            // Series 2 is deleted rather than series 1, since the exam BEPC offers series 1.
            const RecordAsRead listed = AsListed(ManageSerie(Clerk).List(), "num", 2, ManageSerie::Listed);
            return [listed] { refusedUnless(ManageSerie(Clerk).Delete(listed)); };
        },
        {changedSinceListed(QStringLiteral("UPDATE series SET nom = 'Lettres' WHERE num = 2"))},
                                            {gone(QStringLiteral("DELETE FROM series WHERE num = 2"),
                                                  SchoolRecord::Series(2))});
}

void addBanksAndFees(std::map<Write, WriteFixture>& fixtures)
{
    fixtures[Write::BankCreation] = write(
        [] { return [] { ManageBanque(Clerk).Add(QStringLiteral("Banque de l'Est"), QStringLiteral("444")); }; });
    fixtures[Write::BankEdit] = write(
        [] {
            const RecordAsRead lue = ManageBanque::Read(3);
            // The name stays the same and only the account number changes, from 333 to 334, while
            // the Meanwhile statement sets it to 335.
            return [lue] { ManageBanque(Clerk).Modify(lue, QStringLiteral("Banque du Nord"), QStringLiteral("334")); };
        },
        {rowChanged(QStringLiteral("UPDATE banque SET numero_compte = '335' WHERE id = 3"))});
    fixtures[Write::BankDeletion] = write(
        [] {
            const RecordAsRead listed =
                AsListed(ManageBanque(Clerk).List(ManageBanque::Statut::Tout), "id", 3, ManageBanque::Listed);
            return [listed] {
                refusedUnless(ManageBanque(Clerk).Delete(listed) == ManageBanque::DeleteRefusal::None);
            };
        },
        {changedSinceListed(QStringLiteral("UPDATE banque SET numero_compte = '336' WHERE id = 3"))},
        {gone(QStringLiteral("DELETE FROM banque WHERE id = 3"), SchoolRecord::Bank(3))});

    fixtures[Write::FeeCreation] = write([] {
        return [] {
            // The two instalments add up to the total: 300000 + 200000 = 500000.
            CatalogueFrais::Creer(Clerk, QStringLiteral("Transport"), 500000, 4,
                                  {{300000, QDate(2011, 10, 15)}, {200000, QDate(2012, 1, 15)}});
        };
    });
    fixtures[Write::FeeLabelChange] = write(
        [] {
            const RecordAsRead lu = CatalogueFrais::Lire(3);
            return [lu] { CatalogueFrais::Modifier(Clerk, lu, QStringLiteral("Cantine scolaire"), 3); };
        },
        {rowChanged(QStringLiteral("UPDATE frais SET priorite = 9 WHERE id = 3"))});
    fixtures[Write::FeeDeletion] = write(
        [] {
            // Fee 3 must already be in the common school, since loadStructure adds no fee.
            const RecordAsRead listed = AsListed(CatalogueFrais::ListeFrais(), "id", 3, CatalogueFrais::CommeListe);
            return [listed] { refusedUnless(CatalogueFrais::Supprimer(Clerk, listed)); };
        },
        {changedSinceListed(QStringLiteral("UPDATE frais SET montant = montant + 1 WHERE id = 3"))},
                                         {gone(QStringLiteral("DELETE FROM frais WHERE id = 3"), SchoolRecord::Fee(3))});
}

void addReductionReasons(std::map<Write, WriteFixture>& fixtures)
{
    fixtures[Write::ReductionReasonCreation] = write([] {
        return [] {
            // A percentage reduction of 0.25.
            GestionMotifReduction::Ajouter(QStringLiteral("Fratrie"), GestionMotifReduction::Pourcentage, 0.25,
                                           Desk(reductions));
        };
    });
    fixtures[Write::ReductionReasonEdit] = write(
        [] {
            const RecordAsRead lu = GestionMotifReduction::Lire(1);
            return [lu] {
                GestionMotifReduction::Modifier(lu, QStringLiteral("Bourse d'excellence"),
                                                GestionMotifReduction::MontantVariable, 3000, Desk(reductions));
            };
        },
        {rowChanged(QStringLiteral("UPDATE motif_reduction SET valeurReduction = 4000 WHERE id = 1"))});
    fixtures[Write::ReductionReasonDeletion] = write(
        [] {
            // The list names its key id_motifReduction, while the table's column is id.
            const RecordAsRead listed = AsListed(GestionMotifReduction::Liste({}), "id_motifReduction", 1,
                                                 GestionMotifReduction::CommeListe);
            return [listed] { refusedUnless(GestionMotifReduction::Supprimer(listed, Desk(reductions))); };
        },
        {changedSinceListed(QStringLiteral("UPDATE motif_reduction SET motif = 'Bourse B' WHERE id = 1"))},
        {gone(QStringLiteral("DELETE FROM motif_reduction WHERE id = 1"), SchoolRecord::ReductionReason(1))});
}

void addExpenseHeadings(std::map<Write, WriteFixture>& fixtures)
{
    fixtures[Write::ChargeCategoryCreation] =
        write([] { return [] { CategoriesCharge::Ajouter(Desk(expenses), QStringLiteral("Fournitures"), 0); }; });
    fixtures[Write::ChargeCategoryEdit] = write(
        [] {
            const RecordAsRead lue = CategoriesCharge::Lire(1);
            return [lue] { CategoriesCharge::Modifier(Desk(expenses), lue, QStringLiteral("Entretien courant"), 0); };
        },
        {rowChanged(QStringLiteral("UPDATE catcharge SET plafond_depense = 100000 WHERE id = 1"))});
    fixtures[Write::ChargeCategoryDeletion] = write(
        [] {
            const RecordAsRead listed =
                AsListed(CategoriesCharge::Liste({}, {}), "id", 2, CategoriesCharge::CommeListe);
            return [listed] { refusedUnless(CategoriesCharge::Supprimer(Desk(expenses), listed)); };
        },
        {changedSinceListed(QStringLiteral("UPDATE catcharge SET plafond_depense = 5000 WHERE id = 2"))},
        {gone(QStringLiteral("DELETE FROM catcharge WHERE id = 2"), SchoolRecord::ChargeCategory(2))});

    // The charge creation and the charge edit both put their charge in category 1.
    const Meanwhile categoryGone =
        gone(QStringLiteral("DELETE FROM catcharge WHERE id = 1"), SchoolRecord::ChargeCategory(1));
    fixtures[Write::ChargeCreation] = write(
        [] { return [] { Charges::Ajouter(Desk(expenses), QStringLiteral("Serpillières"), 1, true); }; }, {},
        {categoryGone});
    fixtures[Write::ChargeEdit] = write(
        [] {
            const RecordAsRead lue = Charges::Lire(1);
            return [lue] { Charges::Modifier(Desk(expenses), lue, QStringLiteral("Nettoyage des salles"), 1, false); };
        },
        {rowChanged(QStringLiteral("UPDATE charge SET lib = 'Ménage' WHERE id = 1"))}, {categoryGone});
    fixtures[Write::ChargeDeletion] = write(
        [] {
            // The list names its key id_charge; charge 2 is the one loadStructure added, in
            // category 1.
            const RecordAsRead listed =
                AsListed(Charges::Liste({}, "C.lib", "asc"), "id_charge", 2, Charges::CommeListe);
            return [listed] { refusedUnless(Charges::Supprimer(Desk(expenses), listed)); };
        },
        {changedSinceListed(QStringLiteral("UPDATE charge SET lib = 'Balai-brosse' WHERE id = 2"))},
        {gone(QStringLiteral("DELETE FROM charge WHERE id = 2"), SchoolRecord::Charge(2))});
}

} // namespace

// Each add function sets its own keys, none shared with another, so the order of the calls does
// not change the map.
std::map<Write, WriteFixture> StructureFixtures()
{
    std::map<Write, WriteFixture> fixtures;
    addLanguages(fixtures);
    addSections(fixtures);
    addLevels(fixtures);
    addClasses(fixtures);
    addRoomsExamsAndSeries(fixtures);
    addBanksAndFees(fixtures);
    addReductionReasons(fixtures);
    addExpenseHeadings(fixtures);
    return fixtures;
}

} // namespace WriteFixtures
