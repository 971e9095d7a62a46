#include "data/writes/WriteCatalogue.h"

#include "data/SessionRights.h"
#include "data/SchemaWrites.h"
#include "data/writes/ReceiptCounter.h"
#include "data/writes/StudentCascade.h"

namespace WriteCatalogue {

namespace {

const QString feesPerLevel = QStringLiteral("PARAMETRE_FRAIS_PAR_NIVEAU");
const QString feesPerStudent = QStringLiteral("PARAMETRE_FRAIS_PAR_ELEVE");
const QString reductions = QStringLiteral("REDUCTION_FRAIS_PAR_ELEVE");
// "Gestion des dépenses" is stored under this key.
const QString expenses = QStringLiteral("NOTE_IMPRESSION");
// The student groups are managed from the students' consultation.
const QString studentConsultation = QStringLiteral("ELEVE_CONSULTATION");
const QString candidacies = QStringLiteral("SAISIS_FICHE_CANDIDATS_EXAMEN");
// Every account form (users, rights, collectable fees) opens under this key.
const QString accounts = QStringLiteral("USR_CREATION");
const QString globalParameters = QStringLiteral("PARAM_GLOBAUX");
const QString matriculeFormat = QStringLiteral("PARAMETRES_FORMAT_MATRICULE");
const QString studentTransfer = QStringLiteral("ELEVE_TRANSFERT");
const QString newStudent = QStringLiteral("ELEVE_AJOUT");
const QString formerStudent = QStringLiteral("AJOUT_ANCIEN_ELEVE");
// A student's class, and through it the level whose fees he is given: a
// level keeps its classes, so the class locked holds both.
const QString studentClass = QStringLiteral("la classe de l'élève (et son niveau, dont il reçoit les frais)");
// What an account change names: the account, and the rule that nobody
// touches the account of someone holding a right he lacks.
const QString account = QStringLiteral("le compte");
const QString accountWithinReach = QStringLiteral("le compte, sans aucun droit que l'auteur n'a pas");
// "Gestion des sections" covers the languages the sections are taught in too.
const QString sections = QStringLiteral("GESTION_SECTIONS");
const QString levels = QStringLiteral("GESTION_NIVEAUX");
// The classes form adds a level of its own too.
const QString classes = QStringLiteral("GESTION_CLASSES");
const QString rooms = QStringLiteral("GESTION_SALLE_DE_CLASSE");
const QString examsAndSeries = QStringLiteral("PARAM_EXAMENS_SERIES");
// "Création des frais exigibles": the fees and the banks they are paid into.
const QString feeCatalogue = QStringLiteral("CREATION_DES_FRAIS_EXIGIBLES");

QString t(const char* text)
{
    return QString::fromUtf8(text);
}

// A record's three writes from its form: created (naming `named`), changed
// (replacing the record as the form read it, naming `named`), deleted
// (replacing the record as the list showed it; the record itself named:
// still there, and refused while another row names it).
QList<WriteEntry> createChangeDelete(Write create, Write change, Write remove, const char* record,
                                     const QString& right, const QStringList& named)
{
    const QString what = t(record);
    return {
        {create, what + t(" : création"), {right}, {}, {}, named},
        {change, what + t(" : modification"), {right}, {}, {what + t(" : ce que la fiche en a lu")}, named},
        {remove, what + t(" : suppression"), {right}, {}, {what + t(" : ce que la liste en montrait")},
         {what + t(" : encore là, et qu'aucune autre ligne ne nomme")}, true},
    };
}

QList<WriteEntry> structureEntries()
{
    QList<WriteEntry> entries;
    entries += createChangeDelete(Write::LanguageCreation, Write::LanguageEdit, Write::LanguageDeletion, "Langue",
                                  sections, {});
    entries += createChangeDelete(Write::SectionCreation, Write::SectionEdit, Write::SectionDeletion, "Section",
                                  sections, {t("la langue")});
    entries += createChangeDelete(Write::LevelCreation, Write::LevelEdit, Write::LevelDeletion,
                                  "Niveau d'étude", levels, {t("la section")});
    entries.append({Write::LevelAddedFromClasses, t("Niveau d'étude : ajout depuis la gestion des classes"),
                    {classes}, {}, {}, {t("la section")}});
    entries += createChangeDelete(Write::ClassCreation, Write::ClassEdit, Write::ClassDeletion, "Classe", classes,
                                  {t("le niveau"), t("la langue"), t("la série")});
    entries += createChangeDelete(Write::RoomCreation, Write::RoomEdit, Write::RoomDeletion, "Salle de classe",
                                  rooms, {});
    entries += createChangeDelete(Write::ExamCreation, Write::ExamEdit, Write::ExamDeletion,
                                  "Examen (avec les séries qu'il propose)", examsAndSeries,
                                  {t("chaque série proposée")});
    entries += createChangeDelete(Write::SeriesCreation, Write::SeriesEdit, Write::SeriesDeletion, "Série",
                                  examsAndSeries, {});
    entries += createChangeDelete(Write::BankCreation, Write::BankEdit, Write::BankDeletion, "Banque ou caisse",
                                  feeCatalogue, {});
    entries += createChangeDelete(Write::FeeCreation, Write::FeeLabelChange, Write::FeeDeletion,
                                  "Frais exigible (avec ses tranches)", feeCatalogue, {});
    entries += createChangeDelete(Write::ReductionReasonCreation, Write::ReductionReasonEdit,
                                  Write::ReductionReasonDeletion, "Motif de réduction", reductions, {});
    entries += createChangeDelete(Write::ChargeCategoryCreation, Write::ChargeCategoryEdit,
                                  Write::ChargeCategoryDeletion, "Catégorie de charge", expenses, {});
    entries += createChangeDelete(Write::ChargeCreation, Write::ChargeEdit, Write::ChargeDeletion, "Charge",
                                  expenses, {t("la catégorie")});
    return entries;
}

// What each write changes: the tables its statements write (the journal's
// row included), the procedures it calls, the locks it needs, and of the
// tables its triggers may write those it never reaches.
struct Written {
    Written(QStringList tables, QStringList procedures = {}, QList<WriteLock> locks = {}, QStringList untouched = {},
            QStringList sometimes = {})
        : tables(std::move(tables)), procedures(std::move(procedures)), locks(std::move(locks)),
          untouched(std::move(untouched)), sometimes(std::move(sometimes))
    {
    }
    QStringList tables;
    QStringList procedures;
    QList<WriteLock> locks;
    QStringList untouched;
    QStringList sometimes;
};

// The year database's procedures that record a payment (what they write is
// the schema's to say). A single payment is written, numbered and committed
// in one call. A group's members' receipts are written one by one, then
// numbered and committed together.
const QStringList singlePaymentProcedures = {QStringLiteral("enregistrer_paiement")};
const QStringList groupPaymentProcedures = {QStringLiteral("ecrire_recu"), QStringLiteral("valider_recus")};

QStringList tables(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

// A student's fee rows, written when he is given fees (the standing follows).
const QStringList studentFees = tables({"tranche_eleve", "eleve"});
// A student created: his person, his photo row, his enrolment, his fees.
const QStringList newStudentRows = tables({"personne", "photos", "eleve", "tranche_eleve"});
const QList<WriteLock> studentName = {WriteLock::StudentName};
// Of the tables a student's cascade writes, those he has rows in only when
// something made some (his receipts, a reduction, the school's other
// modules): all but his person and his enrolment.
QStringList cascadeBranches(QStringList cascade)
{
    cascade.removeAll(QStringLiteral("personne"));
    cascade.removeAll(QStringLiteral("eleve"));
    return cascade;
}
// A student's empty marks, copied from his classmates' when he is enrolled
// or comes into good standing (see InitialiserNotesEleve).
const QStringList markPlaceholders =
    tables({"note", "notes_sequentielles", "moyenne_seq", "moyenne_trim", "moyenne_an"});
// A student's marks as a transfer moves them to his new class's tests.
const QStringList transferredMarks = tables({"note", "notes_sequentielles", "modifications_notes"});
// A class's head count moves only when a student enters or leaves it, or is
// suspended or reinstated: a write that only changes what he owes, his
// standing, his group or his identity never reaches it.
const QStringList headCount = tables({"classe"});
// What was paid on a fee row moves only when the row is deleted or moved
// with rows paid on it: a new row, or a new amount, never reaches it. Nor
// does a row deleted by a withdrawal (only rows no receipt line names go:
// nothing was paid on them) or with a student (only one holding no valid
// receipt goes, his cancelled receipts' payment rows before his fee rows, and
// a cancelled receipt's payments count for nothing).
const QStringList paidOnRows = tables({"verse_tranche_eleve"});
// The standing moves only when what he owes crosses zero.
const QStringList standing = tables({"eleve"});
const QList<WriteLock> noLock = {};

Written writtenBy(Write write)
{
    switch (write) {
    case Write::FeeAttachedToLevel:
        return {tables({"frais_niveau"}) + studentFees, {}, noLock, headCount + paidOnRows, standing};
    case Write::FeeWithdrawnFromLevel:
        // His rows of the fee go, with their reductions, when he has some.
        return {tables({"frais_niveau", "reduction_frais"}) + studentFees, {}, noLock, headCount + paidOnRows,
                standing + tables({"reduction_frais", "tranche_eleve", "solde_eleve_frais"})};
    case Write::FeeGivenToStudent:
        return {studentFees + tables({"journal"}), {}, noLock, headCount + paidOnRows, standing};
    case Write::FeeWithdrawnFromStudent:
        return {studentFees + tables({"journal"}), {}, noLock, headCount + paidOnRows};
    case Write::Reduction:
        return {tables({"reduction_frais", "journal"}) + studentFees + markPlaceholders, {}, noLock,
                headCount + paidOnRows, standing + markPlaceholders};
    case Write::Payment:
        // His standing and the journal row are written by the procedure that
        // commits; his empty mark rows, when he comes into good standing, by
        // the engine's own statements.
        return {markPlaceholders, singlePaymentProcedures, noLock, headCount, markPlaceholders};
    case Write::GroupPayment:
        // Each member paid as one payment is, through the group's door, his
        // standing and journal row written by the engine itself.
        return {markPlaceholders + standing + tables({"journal"}), groupPaymentProcedures, noLock, headCount,
                markPlaceholders};
    case Write::ReceiptCancellation:
        return {tables({"recu", "eleve", "journal"}), {}, noLock, headCount};
    case Write::ReceiptBankReference:
        // Neither the receipt's state nor its student moves: no balance does.
        return {tables({"recu", "journal"}), {}, noLock, tables({"solde_eleve_frais", "verse_tranche_eleve"})};
    case Write::ExpenseCreation:
        return {tables({"depense", "lignedepense"})};
    case Write::ExpenseLineAmount:
    case Write::ExpenseLineCancellation:
        return {tables({"lignedepense"})};
    case Write::StudentEdit:
        return {tables({"personne", "eleve", "photos", "journal"}), {}, studentName, headCount};
    case Write::StudentPhotosLoading:
        return {tables({"photos"})};
    case Write::StudentIntoGroup:
    case Write::StudentOutOfGroup:
        return {tables({"eleve", "journal"}), {}, noLock, headCount};
    case Write::ExamCandidacy:
    case Write::CandidacyWithdrawal:
        return {tables({"eleve_examen", "journal"})};
    case Write::MatriculeFormat:
    case Write::SchoolMatriculeFormat:
        return {tables({"generation_matricule"})};
    case Write::ReportParameters:
        return {tables({"parametre_etat"})};
    case Write::AccountCreation:
    case Write::AccountRename:
    case Write::AccountState:
    case Write::AccountPasswordReset:
    case Write::OwnPassword:
        return {tables({"utilisateur", "journal"})};
    case Write::AccountRights:
        return {tables({"droits"})};
    case Write::AccountCollectableFees:
        // The fees given and withdrawn are journalled.
        return {tables({"auth_frais", "journal"})};
    case Write::EstablishmentIdentity:
        return {tables({"configuration", "parametres"})};
    case Write::ParameterValue:
        // The cancellation users' parameters are journalled.
        return {tables({"parametres", "journal"}), {}, noLock, {}, tables({"journal"})};
    case Write::StudentState:
        return {tables({"eleve"})};
    case Write::StudentDeletion:
    case Write::StudentsDeletion:
        // Every row naming a student goes with him, the receipt counter
        // carried past his deleted receipts' numbers; what he holds beyond
        // his person and enrolment (fee rows, cancelled receipts, the other
        // modules' rows) goes only when he has some.
        return {StudentCascade::Tables() + tables({"journal"}), {}, noLock, paidOnRows,
                cascadeBranches(StudentCascade::Tables())};
    case Write::StudentTransfer:
        // His fee rows follow him (to another level, those of his old level
        // go and his new level's are given), and his marks follow him to his
        // new class's tests, those of a subject it does not teach going with
        // their modifications; his averages stay as they were.
        return {tables({"eleve", "journal"}) + transferredMarks + StudentCascade::FeeRowTables(), {}, noLock,
                paidOnRows,
                cascadeBranches(StudentCascade::FeeRowTables()) + tables({"solde_eleve_frais"}) + transferredMarks};
    case Write::LanguageCreation:
    case Write::LanguageEdit:
    case Write::LanguageDeletion:
        return {tables({"langue"})};
    case Write::SectionCreation:
    case Write::SectionEdit:
    case Write::SectionDeletion:
        return {tables({"section"})};
    case Write::LevelCreation:
    case Write::LevelEdit:
        return {tables({"niveau", "journal"})};
    case Write::LevelDeletion:
        // Its matricule format goes with it, when it has one.
        return {tables({"niveau", "generation_matricule", "journal"}), {}, noLock, {},
                tables({"generation_matricule"})};
    case Write::LevelAddedFromClasses:
        return {tables({"niveau"})};
    case Write::ClassCreation:
    case Write::ClassEdit:
        return {tables({"classe", "journal"})};
    case Write::ClassDeletion:
        // The class's rows in the marks module and its matricule format go with it.
        return {tables({"classe", "classe_lecon", "classe_matiere", "config_nb_devoir_seq", "proportion_devoirs",
                        "generation_matricule", "journal"}),
                {}, noLock, {},
                tables({"classe_lecon", "classe_matiere", "config_nb_devoir_seq", "proportion_devoirs",
                        "generation_matricule"})};
    case Write::RoomCreation:
    case Write::RoomEdit:
    case Write::RoomDeletion:
        return {tables({"salle"})};
    case Write::ExamCreation:
    case Write::ExamEdit:
    case Write::ExamDeletion:
        return {tables({"examens", "examens_series"})};
    case Write::SeriesCreation:
    case Write::SeriesEdit:
    case Write::SeriesDeletion:
        return {tables({"series"})};
    case Write::BankCreation:
    case Write::BankEdit:
    case Write::BankDeletion:
        return {tables({"banque", "journal"})};
    case Write::FeeCreation:
        // A new instalment has no student's rows yet to sum.
        return {tables({"frais", "tranche"}), {}, noLock, tables({"solde_eleve_frais"})};
    case Write::FeeLabelChange:
        return {tables({"frais"})};
    case Write::FeeDeletion:
        // Its summary rows go with it (a fee deleted is owed by nobody), and
        // the accounts' right to collect it, when it had some.
        return {tables({"frais", "tranche", "auth_frais", "solde_eleve_frais"}), {}, noLock, {},
                tables({"auth_frais", "solde_eleve_frais"})};
    case Write::ReductionReasonCreation:
    case Write::ReductionReasonEdit:
    case Write::ReductionReasonDeletion:
        return {tables({"motif_reduction", "journal"})};
    case Write::ChargeCategoryCreation:
    case Write::ChargeCategoryEdit:
    case Write::ChargeCategoryDeletion:
        return {tables({"catcharge"})};
    case Write::ChargeCreation:
    case Write::ChargeEdit:
    case Write::ChargeDeletion:
        return {tables({"charge"})};
    case Write::NewStudent:
        // His marks' empty rows when his classmates have marks.
        return {newStudentRows + tables({"journal"}) + markPlaceholders, {}, studentName, paidOnRows,
                markPlaceholders};
    case Write::FormerStudentEnrolment:
        // His photo row when the former year kept one.
        return {newStudentRows + tables({"journal"}), {}, studentName, paidOnRows, tables({"photos"})};
    case Write::StudentImport:
        return {newStudentRows, {}, studentName, paidOnRows};
    case Write::StudentGroupCreation:
    case Write::StudentGroupRename:
    case Write::StudentGroupDeletion:
        return {tables({"groupeeleve", "journal"})};
    }
    Q_UNREACHABLE();
}

// The names and codes each write stores as the user gives them: typed in its
// form, read from a workbook, or copied from a former year, where the school
// may have stored one that shows falsely before this rule held.
QStringList namesStoredBy(Write write)
{
    const QStringList codeAndName = {t("le code"), t("le libellé")};
    const QStringList name = {t("le nom")};
    const QStringList studentNames = {t("le matricule, le nom et le prénom de chaque élève")};
    switch (write) {
    case Write::LanguageCreation:
    case Write::SectionCreation:
    case Write::LevelCreation:
    case Write::LevelAddedFromClasses:
    case Write::ClassCreation:
        return codeAndName;
    case Write::LanguageEdit:
    case Write::SectionEdit:
    case Write::LevelEdit:
    case Write::ClassEdit:
    case Write::FeeCreation:
    case Write::FeeLabelChange:
    case Write::ReductionReasonCreation:
    case Write::ReductionReasonEdit:
    case Write::ChargeCategoryCreation:
    case Write::ChargeCategoryEdit:
    case Write::ChargeCreation:
    case Write::ChargeEdit:
        return {t("le libellé")};
    case Write::RoomCreation:
    case Write::RoomEdit:
    case Write::ExamCreation:
    case Write::ExamEdit:
    case Write::SeriesCreation:
    case Write::SeriesEdit:
    case Write::StudentGroupCreation:
    case Write::StudentGroupRename:
        return name;
    case Write::BankCreation:
    case Write::BankEdit:
        return {t("le nom"), t("le numéro de compte")};
    case Write::NewStudent:
    case Write::StudentImport:
        return studentNames;
    case Write::StudentEdit:
        return {t("le nom et le prénom de l'élève, quand ils changent")};
    case Write::FormerStudentEnrolment:
        return {t("le nom et le prénom de chaque ancien élève, tels qu'enregistrés ou corrigés")};
    case Write::AccountCreation:
        return {t("le login"), t("le nom")};
    case Write::AccountRename:
        return name;
    case Write::EstablishmentIdentity:
        // Shown in the banner and at the head of every document.
        return {t("chaque texte de l'identité de l'établissement")};
    default:
        return {};
    }
}

// The names each write keeps unique in its table (see UniqueNames): those
// of the record it creates or renames.
UniqueNames uniqueNamesOf(Write write)
{
    const auto in = [](const char* table, const char* key, const QStringList& columns, const char* what) {
        return UniqueNames{QString::fromLatin1(table), QString::fromLatin1(key), columns, t(what)};
    };
    const QStringList codeAndLabel = {QStringLiteral("code"), QStringLiteral("libelle")};
    switch (write) {
    case Write::LanguageCreation:
        return in("langue", "id", codeAndLabel, "une langue");
    case Write::LanguageEdit:
        return in("langue", "id", {QStringLiteral("libelle")}, "une langue");
    case Write::SectionCreation:
        return in("section", "id", codeAndLabel, "une section");
    case Write::SectionEdit:
        return in("section", "id", {QStringLiteral("libelle")}, "une section");
    case Write::LevelCreation:
    case Write::LevelAddedFromClasses:
        return in("niveau", "code", {QStringLiteral("code"), QStringLiteral("nom")}, "un niveau");
    case Write::LevelEdit:
        return in("niveau", "code", {QStringLiteral("nom")}, "un niveau");
    case Write::ClassCreation:
        return in("classe", "code", {QStringLiteral("code"), QStringLiteral("lib")}, "une classe");
    case Write::ClassEdit:
        return in("classe", "code", {QStringLiteral("lib")}, "une classe");
    case Write::RoomCreation:
    case Write::RoomEdit:
        return in("salle", "id", {QStringLiteral("nom")}, "une salle");
    case Write::ExamCreation:
    case Write::ExamEdit:
        return in("examens", "num", {QStringLiteral("nom")}, "un examen");
    case Write::SeriesCreation:
    case Write::SeriesEdit:
        return in("series", "num", {QStringLiteral("nom")}, "une série");
    case Write::BankCreation:
    case Write::BankEdit:
        return in("banque", "id", {QStringLiteral("nom"), QStringLiteral("numero_compte")}, "une banque");
    case Write::FeeCreation:
    case Write::FeeLabelChange:
        return in("frais", "id", {QStringLiteral("libelle")}, "un frais");
    case Write::ReductionReasonCreation:
    case Write::ReductionReasonEdit:
        return in("motif_reduction", "id", {QStringLiteral("motif")}, "un motif de réduction");
    case Write::ChargeCategoryCreation:
    case Write::ChargeCategoryEdit:
        return in("catcharge", "id", {QStringLiteral("lib")}, "une catégorie de charge");
    case Write::ChargeCreation:
    case Write::ChargeEdit:
        return in("charge", "id", {QStringLiteral("lib")}, "une charge");
    case Write::StudentGroupCreation:
    case Write::StudentGroupRename:
        return in("groupeeleve", "id_groupeeleve", {QStringLiteral("nom_groupeeleve")}, "un groupe");
    case Write::AccountCreation:
        return in("utilisateur", "login", {QStringLiteral("login")}, "un compte");
    default:
        return {};
    }
}

// How each save is run (see SaveCall). The saves of a piece of the user's
// work that creates or deletes many rows keep its mark across its tries and
// give back what they stored under it; the money saves carry their marks in
// their receipts and are tried again whole when they meet another desk.
void setHowSaved(WriteEntry& entry)
{
    const auto ofWork = [&](const char* markedAs) {
        entry.marking = SaveMarking::OfWork;
        entry.markedAs = QString::fromLatin1(markedAs);
        entry.keyed = true;
    };
    switch (entry.write) {
    case Write::NewStudent:
        return ofWork("eleve");
    case Write::StudentImport:
        return ofWork("import_eleves");
    case Write::FormerStudentEnrolment:
        return ofWork("inscription ancien eleve");
    case Write::StudentDeletion:
    case Write::StudentsDeletion:
        return ofWork("suppression_eleves");
    case Write::ExpenseCreation:
        return ofWork("depense");
    case Write::ChargeCategoryCreation:
        // The form's lists show the new heading by the id it was stored under.
        entry.keyed = true;
        return;
    case Write::Payment:
    case Write::GroupPayment:
    case Write::ReceiptCancellation:
        entry.marking = SaveMarking::InItsRows;
        entry.retried = true;
        return;
    default:
        return;
    }
}

QList<WriteEntry> withWhatTheyWrite(QList<WriteEntry> entries)
{
    for (WriteEntry& entry : entries) {
        Written written = writtenBy(entry.write);
        entry.tables = std::move(written.tables);
        entry.procedures = std::move(written.procedures);
        entry.locks = std::move(written.locks);
        entry.untouched = std::move(written.untouched);
        entry.sometimes = std::move(written.sometimes);
        entry.names = namesStoredBy(entry.write);
        entry.unique = uniqueNamesOf(entry.write);
        setHowSaved(entry);
    }
    return entries;
}

} // namespace

const QList<WriteEntry>& Entries()
{
    static const QList<WriteEntry> entries = withWhatTheyWrite(QList<WriteEntry>{
        {Write::FeeAttachedToLevel, QStringLiteral("Frais attaché à un niveau"), {feesPerLevel}, {},
         {QStringLiteral("les frais du niveau, tels que la liste les montrait")},
         {QStringLiteral("le frais"), QStringLiteral("le niveau")}},
        {Write::FeeWithdrawnFromLevel, QStringLiteral("Frais retiré d'un niveau"), {feesPerLevel}, {},
         {QStringLiteral("les frais du niveau, tels que la liste les montrait")},
         {QStringLiteral("le frais")}, true},
        {Write::FeeGivenToStudent, QStringLiteral("Frais attribué à un élève"), {feesPerStudent}, {},
         {QStringLiteral("les frais de l'élève, tels que la liste les montrait")},
         {QStringLiteral("le frais, toujours attaché au niveau de l'élève")}},
        {Write::FeeWithdrawnFromStudent, QStringLiteral("Frais retiré à un élève"), {feesPerStudent}, {},
         {QStringLiteral("les frais de l'élève, tels que la liste les montrait")},
         {QStringLiteral("le frais")}, true},
        {Write::Reduction, QStringLiteral("Réduction d'un frais pour un élève"), {reductions}, {},
         {QStringLiteral("la réduction de l'élève sur ce frais (ou son absence)")},
         {QStringLiteral("le frais, toujours attaché au niveau de l'élève"),
          QStringLiteral("le motif de réduction")}},
        {Write::Payment, QStringLiteral("Versement d'un élève"),
         {SessionRights::Payment}, {},
         {QStringLiteral("les frais de l'élève parmi ceux du versement (attachés à son niveau, ses tranches, "
                         "leurs montants), tels que le formulaire les montrait")},
         {QStringLiteral("chaque frais du versement, toujours attaché au niveau de l'élève et encore "
                         "autorisé au caissier"),
          QStringLiteral("la banque"), QStringLiteral("l'élève, toujours actif")}},
        {Write::ReceiptCancellation, QStringLiteral("Annulation d'un reçu"), {SessionRights::Cancellation}, {},
         {QStringLiteral("le reçu, encore valide")}, {}},
        {Write::ReceiptBankReference, QStringLiteral("Banque et numéro de quittancier d'un reçu"),
         {SessionRights::Payment}, {}, {QStringLiteral("la banque et le numéro de quittancier du reçu")},
         {QStringLiteral("la banque")}},
        {Write::ExpenseCreation, QStringLiteral("Nouvelle dépense (avec ses lignes)"), {expenses}, {}, {},
         {QStringLiteral("la charge de chaque ligne")}},
        {Write::ExpenseLineAmount, QStringLiteral("Montant d'une ligne de dépense"), {expenses}, {},
         {QStringLiteral("le montant de la ligne")}, {}},
        {Write::ExpenseLineCancellation, QStringLiteral("Annulation d'une ligne de dépense"), {expenses}, {},
         {QStringLiteral("la ligne, telle que la liste la montrait")}, {}},
        {Write::StudentEdit, QStringLiteral("Modification d'un élève"), {SessionRights::StudentEdit},
         {SessionRights::StudentName, SessionRights::StudentBirthDate, SessionRights::StudentPhoto},
         {QStringLiteral("la fiche de l'élève")}, {}},
        // The photos of a folder, each saved over the one its student had: the
        // photo sub-right of the student edit is the command's own right.
        {Write::StudentPhotosLoading, QStringLiteral("Chargement des photos des élèves"),
         {SessionRights::StudentPhoto}, {}, {}, {QStringLiteral("l'élève de chaque photo, toujours là")}},
        {Write::StudentIntoGroup, QStringLiteral("Elève mis dans un groupe"), {studentConsultation}, {},
         {QStringLiteral("le groupe de l'élève (aucun, comme la liste le montrait)")},
         {QStringLiteral("le groupe")}},
        {Write::GroupPayment, QStringLiteral("Versement pour un groupe d'élèves"), {SessionRights::Payment}, {},
         {QStringLiteral("les frais de chaque membre parmi ceux du versement, tels que le formulaire les montrait")},
         {QStringLiteral("chaque membre, toujours dans le groupe"), QStringLiteral("chaque membre, toujours actif")}},
        {Write::ExamCandidacy, QStringLiteral("Fiche de candidature à un examen"), {candidacies}, {},
         {QStringLiteral("la fiche de candidature, telle que la liste la montrait")},
         {QStringLiteral("l'élève"), QStringLiteral("l'examen"),
          QStringLiteral("la série, toujours proposée pour l'examen")}},
        {Write::MatriculeFormat, QStringLiteral("Format des matricules d'une section, d'un niveau ou d'une classe"),
         {QStringLiteral("PARAMETRES_FORMAT_MATRICULE")}, {},
         {QStringLiteral("le format de la portée, tel que la fiche le montrait (ou son absence)")},
         {QStringLiteral("la section, le niveau ou la classe de la portée")}},
        {Write::ReportParameters, QStringLiteral("Paramètres des états"), {QStringLiteral("PARAM_GLOBAUX")}, {},
         {QStringLiteral("les paramètres des états, ou leur absence avant la première fois")}, {}},

        {Write::AccountCreation, QStringLiteral("Création d'un compte utilisateur"), {accounts}, {},
         {QStringLiteral("l'absence de compte de ce login")}, {}},
        {Write::AccountRename, QStringLiteral("Nom d'un compte utilisateur"), {accounts}, {},
         {QStringLiteral("le nom du compte, tel que la fiche le montrait")}, {account, accountWithinReach}},
        {Write::AccountState, QStringLiteral("Suspension ou réactivation d'un compte utilisateur"), {accounts}, {},
         {QStringLiteral("l'état du compte, tel que la liste le montrait")}, {account, accountWithinReach}},
        {Write::AccountPasswordReset, QStringLiteral("Mot de passe d'un compte, redéfini par l'administrateur"),
         {accounts}, {}, {}, {account, accountWithinReach}},
        // Any active account changes its own password, under no right; the
        // old password typed is checked against the digest as the form read it.
        {Write::OwnPassword, QStringLiteral("Mot de passe de son propre compte"), {}, {},
         {QStringLiteral("le mot de passe du compte, tel que la fiche l'a vérifié")}, {}},
        {Write::AccountRights, QStringLiteral("Droits d'un compte utilisateur"), {accounts}, {},
         {QStringLiteral("les droits du compte, tels que la fiche les montrait")}, {account, accountWithinReach}},
        // Fees the saver adds to his own need a second person's confirmation,
        // judged at the door on his fees as stored (AuthVersement).
        {Write::AccountCollectableFees, QStringLiteral("Frais qu'un compte peut encaisser (Autorisations Versement)"),
         {accounts}, {}, {QStringLiteral("les frais du compte, tels que la fiche les montrait")},
         {account, accountWithinReach, QStringLiteral("chaque frais autorisé")}},
        {Write::EstablishmentIdentity, QStringLiteral("Identité de l'établissement"), {globalParameters}, {},
         {QStringLiteral("l'identité de l'établissement, telle que la fiche la montrait (ou son absence)")}, {}},
        {Write::ParameterValue, QStringLiteral("Valeur d'un paramètre"), {globalParameters}, {},
         {QStringLiteral("le paramètre, tel que l'éditeur le montrait")}, {}},

        {Write::CandidacyWithdrawal, QStringLiteral("Retrait d'un candidat à un examen"), {candidacies}, {},
         {QStringLiteral("la fiche de candidature, telle que la liste la montrait")}, {}, true},
        {Write::SchoolMatriculeFormat, QStringLiteral("Format des matricules de tout l'établissement"),
         {matriculeFormat}, {},
         {QStringLiteral("le format de l'établissement, tel que la fiche le montrait (ou son absence)")}, {}},
        // Suspending a student is offered with his deletion, under its right.
        {Write::StudentState, QStringLiteral("Suspension ou réactivation d'un élève"), {SessionRights::StudentDeletion},
         {}, {QStringLiteral("l'état de l'élève, tel que la liste le montrait")}, {}},
        {Write::StudentDeletion, QStringLiteral("Suppression d'un élève"), {SessionRights::StudentDeletion}, {},
         {QStringLiteral("l'élève, son nom et sa classe tels que la liste les montrait")}, {}, true},
        {Write::StudentTransfer, QStringLiteral("Transfert d'élèves vers une autre classe"), {studentTransfer}, {},
         {QStringLiteral("la classe de chaque élève, telle que la liste la montrait")},
         {QStringLiteral("la classe de destination"), QStringLiteral("chaque élève transféré")}},
        {Write::NewStudent, QStringLiteral("Nouvel élève"), {newStudent}, {}, {}, {studentClass}},
        // The import is offered with the new student, under its right.
        {Write::StudentImport, QStringLiteral("Import d'une liste d'élèves"), {newStudent}, {}, {}, {studentClass}},
        {Write::FormerStudentEnrolment, QStringLiteral("Inscription d'anciens élèves"), {formerStudent}, {}, {},
         {studentClass}},
        {Write::StudentsDeletion, QStringLiteral("Suppression d'une liste d'élèves"), {SessionRights::StudentDeletion},
         {}, {QStringLiteral("chaque élève, son nom et sa classe tels que la liste les montrait")},
         {QStringLiteral("chaque élève de la liste, toujours là")}, true},
        // A group is made under the right to add students, and changed under
        // the right to change them.
        {Write::StudentGroupCreation, QStringLiteral("Nouveau groupe d'élèves"), {newStudent}, {}, {}, {}},
        {Write::StudentGroupRename, QStringLiteral("Nom d'un groupe d'élèves"), {SessionRights::StudentEdit}, {},
         {QStringLiteral("le nom du groupe, tel que la fiche le montrait")}, {}},
        {Write::StudentGroupDeletion, QStringLiteral("Suppression d'un groupe d'élèves"), {SessionRights::StudentEdit},
         {}, {QStringLiteral("le nom du groupe, tel que la liste le montrait")},
         {QStringLiteral("le groupe, toujours là et sans membre")}, true},
        {Write::StudentOutOfGroup, QStringLiteral("Elève retiré d'un groupe"), {SessionRights::StudentEdit}, {},
         {QStringLiteral("le groupe de l'élève, tel que la liste le montrait")}, {}, true},
    } + structureEntries());
    return entries;
}

const WriteEntry& Of(Write write)
{
    for (const WriteEntry& entry : Entries()) {
        if (entry.write == write)
            return entry;
    }
    // Every value of Write has its entry; the catalogue's test walks them.
    Q_UNREACHABLE();
}

} // namespace WriteCatalogue

QStringList WriteEntry::changes() const
{
    const SchemaWrites& schema = SchemaWrites::Year();
    QStringList changed = tables;
    for (const QString& table : tables)
        changed += schema.ByTriggersOf(table);
    for (const QString& procedure : procedures)
        changed += schema.ByProcedure(procedure);
    changed.removeDuplicates();
    for (const QString& table : untouched)
        changed.removeAll(table);
    return changed;
}

WriteDoor WriteEntry::door() const
{
    // Every save writes its mark in the marks table (see SaveCall),
    // where the name lock is a row too (see LockTextKey).
    QHash<QString, QStringList> called;
    for (const QString& procedure : procedures)
        called.insert(procedure, SchemaWrites::Year().ByProcedure(procedure));
    WriteDoor door{name, tables + QStringList{QStringLiteral("marque_enregistrement")}, called};
    // The receipt counter is moved on by the numbering procedures alone; a
    // save's own statement only carries it past the receipts it deletes.
    if (tables.contains(ReceiptCounter::Table))
        door.onlyThrough.insert(ReceiptCounter::Table, ReceiptCounter::CarryPastStatement());
    return door;
}
