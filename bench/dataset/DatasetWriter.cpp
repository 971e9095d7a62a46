/*
 * Turns a generated YearDataset into rows of the year database, grouping the writes into four
 * calls of SaveCall::RunOutsideSave. Each private writer reads only the dataset and binds its
 * values through BatchInsert, finishing one batch before the next table. Rows in the dataset refer
 * to each other by list position; the writers turn those positions into the keys the schema uses,
 * such as a class code, a student's matricule or a receipt number. Amounts go out through
 * decimal(), and the last step refreshes the server's statistics on the tables read by the
 * benchmarks.
 */
#include "dataset/DatasetWriter.h"
#include "data/TableStatistics.h"
#include "data/KVDataModuleU.h"
#include "data/text/PasswordDigest.h"
#include "data/SessionRights.h"
#include "data/writes/SaveCall.h"
#include "dataset/BatchInsert.h"
#include "platform/sql/WriteWall.h"
#include "shell/WizardSetup.h"

#include <QHash>

namespace {

// Every insert goes through the data module's year connection, fetched again at each use.
SqlRunner year()
{
    return KVDataModule->Year();
}

// Amounts go to the DECIMAL columns as exact decimal text, never through a double.
QString decimal(Cents cents)
{
    // The magnitude is split into francs and two padded cent digits, so -12345 gives "-123.45" and
    // 5 gives "0.05".
    const Cents magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100).arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// A reason's value with the column's four decimals: a rate, or an amount.
QString reasonValue(const ReasonRow& reason)
{
    // A rate is already in ten-thousandths, while an amount in cents is multiplied by 100: rate
    // 1250 gives "0.1250", amount 150000 cents gives 15000000 and so "1500.0000".
    const qint64 tenThousandths = reason.pourcentage ? reason.valeur : reason.valeur * 100;
    return QStringLiteral("%1.%2").arg(tenThousandths / 10000).arg(tenThousandths % 10000, 4, 10, QLatin1Char('0'));
}

QVariant textOrNull(const QString& text)
{
    // An empty text is bound as a typed null QString, so the column receives NULL rather than an
    // empty string.
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QTime minuteOf(const QDateTime& moment)
{
    // Seconds and milliseconds are dropped, so two moments in the same minute store the same
    // heure.
    return QTime(moment.time().hour(), moment.time().minute());
}

// The year's languages, by id: a class's decides the language of its receipts.
struct Language {
    int id;
    const char* code;
    const char* libelle;
};
// Ids 1 and 2 are the only ones written to langue, so a class's idLangue must be one of them for
// its receipts to get a language code.
const Language languages[] = {{1, "FR", "Français"}, {2, "EN", "Anglais"}};

QString languageCode(int idLangue)
{
    for (const Language& language : languages) {
        if (language.id == idLangue)
            return QString::fromUtf8(language.code);
    }
    // An unknown id gives an empty code, which is then written as the receipt's printed language.
    return QString();
}

} // namespace

void DatasetWriter::Write(const YearDataset& data)
{
    // A generated year stands for months of a school's work already stored:
    // it is loaded below the saves, as the tests load their rows, and the
    // benchmarks then time the program's own saves on it.
    const WriteOutsideSave loading(TKVDataModule::KVSQLConnection, OutsideSave::BenchmarkRows);
    // The groups run in this order because each one only refers to rows written by an earlier one:
    // students name class codes, and payments name matricules and tranche_eleve ids.
    SaveCall::RunOutsideSave([&] { writeFrame(data); });
    SaveCall::RunOutsideSave([&] { writeStudents(data); });
    // Receipts and the journal rows that record them go in the same call, so they are written
    // together.
    SaveCall::RunOutsideSave([&] {
        writePayments(data);
        writeJournal(data);
    });
    SaveCall::RunOutsideSave([&] { writeExpenses(data); });
    // Just after a bulk load the server's statistics lag behind the rows and
    // it may choose plans that read whole tables per student: the figures
    // would measure that, not the program.
    AnalyzeYearTables({"eleve", "personne", "classe", "tranche_eleve", "tranche", "frais", "frais_niveau", "recu",
                       "recu_frais", "versement", "reduction_frais", "journal", "catcharge", "charge", "depense",
                       "lignedepense", "solde_eleve_frais", "verse_tranche_eleve"});
}

void DatasetWriter::writeFrame(const YearDataset& data)
{
    // The languages come from the fixed table above, not from the dataset.
    BatchInsert langues(year(), "INSERT INTO langue (id, code, libelle) VALUES ", 3);
    for (const Language& language : languages)
        langues.add({language.id, QString::fromUtf8(language.code), QString::fromUtf8(language.libelle)});
    langues.finish();
    // A single section with id 1 is written, and every level below is attached to it.
    year().run("INSERT INTO section (id, code, libelle, id_langue) VALUES (1, 'FR', 'Francophone', 1)");
    BatchInsert levels(year(), "INSERT INTO niveau (code, nom, ordre, id_section) VALUES ", 4);
    for (const LevelRow& level : data.levels)
        levels.add({level.code, level.nom, level.ordre, 1});
    levels.finish();
    // Their head counts come from the server, as each student is written.
    BatchInsert classes(year(), "INSERT INTO classe (code, lib, niv, id_langue) VALUES ", 4);
    // A class refers to its level by code, so levels are written first.
    for (const ClassRow& classe : data.classes)
        classes.add({classe.code, classe.lib, classe.niveau, classe.idLangue});
    classes.finish();
    BatchInsert banks(year(), "INSERT INTO banque (id, nom, numero_compte) VALUES ", 3);
    for (const BankRow& bank : data.banks)
        banks.add({bank.id, bank.nom, textOrNull(bank.numeroCompte)});
    banks.finish();
    // Deposits in several banks are on, as the bank references show.
    year().run("INSERT INTO parametres (nom, valeur_text, description, type_param, display) VALUES (?, '1', ?, 'B', '1') "
               "ON DUPLICATE KEY UPDATE valeur_text = '1'",
               {QStringLiteral("CALVORINE_SCHOOL_FEES_PAYED_IN_MULTIPLE_BANK"),
                QStringLiteral("Les frais de scolarité sont versés dans plusieurs banques")});

    // The catalogue amount is written as given; that it equals the sum of its instalments is up to
    // the generator.
    BatchInsert fees(year(), "INSERT INTO frais (id, libelle, montant, priorite) VALUES ", 4);
    for (const FeeRow& fee : data.fees)
        fees.add({fee.id, fee.libelle, decimal(fee.montant), fee.priorite});
    fees.finish();
    BatchInsert instalments(year(), "INSERT INTO tranche (id, id_frais, ordre, montant, date_limite_payement) VALUES ", 5);
    for (const InstalmentRow& row : data.instalments)
        instalments.add({row.id, row.idFrais, row.ordre, decimal(row.montant), row.dateLimite});
    instalments.finish();
    BatchInsert links(year(), "INSERT INTO frais_niveau (id, id_frais, code_niveau, optionnel) VALUES ", 4);
    for (const FeeLinkRow& link : data.feeLinks)
        links.add({link.id, link.idFrais, link.niveau, flag(link.optionnel)});
    links.finish();
    BatchInsert reasons(year(), "INSERT INTO motif_reduction (id, motif, typeReduction, valeurReduction) VALUES ", 4);
    for (const ReasonRow& reason : data.reasons)
        reasons.add({reason.id, reason.motif,
                     reason.pourcentage ? QStringLiteral("Pourcentage") : QStringLiteral("Montant variable"),
                     reasonValue(reason)});
    reasons.finish();

    // The three batches are filled in one pass over the users and finished in the order users, fee
    // rights, general rights.
    BatchInsert users(year(), "INSERT INTO utilisateur (login, pass, nom) VALUES ", 3);
    BatchInsert rights(year(), "INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES ", 2);
    // Every save checks its user's rights as stored: a payment and a
    // cancellation the cashier's, the administrator's work (enrolments, fees
    // per level) his.
    BatchInsert userRights(year(), "INSERT INTO droits (utilisateur, droit) VALUES ", 2);
    // Being an administrator and being a cashier are checked separately, so a user marked both
    // gets both sets of rights.
    for (const UserRow& user : data.users) {
        users.add({user.login, UserPasswordDigest(user.password), user.nom});
        if (user.administrator) {
            for (const QString& right : WizardSetup::AdministratorRights())
                userRights.add({user.login, right});
        }
        if (!user.cashier)
            continue;
        // A cashier gets one auth_frais row for each fee in the catalogue, so he may take payments
        // on all of them.
        for (const FeeRow& fee : data.fees)
            rights.add({fee.id, user.login});
        for (const QString& right : {SessionRights::Payment, SessionRights::Cancellation})
            userRights.add({user.login, right});
    }
    users.finish();
    rights.finish();
    userRights.finish();
}

void DatasetWriter::writeStudents(const YearDataset& data)
{
    BatchInsert people(year(), "INSERT INTO personne (mat, nom, pnom, nat, tel, adr, typ) VALUES ", 7);
    BatchInsert students(year(), "INSERT INTO eleve (mat, sexe, pere, mere, dnais, lnais, idclasse, enregistre_par, "
                                 "redoublant, en_regle, montant_verse, exclu) VALUES ", 12);
    for (int s = 0; s < data.students.size(); ++s) {
        const StudentRow& student = data.students[s];
        // The phone number and address depend only on the student's position s: for s = 0, 1 *
        // 104729 % 100000000 is padded to eight digits, giving "600104729", and the address gives
        // "B.P. 100" and "Quartier 1".
        people.add({student.mat, student.nom, textOrNull(student.pnom), QStringLiteral("Camerounaise"),
                    QStringLiteral("6%1").arg(qint64(s + 1) * 104729 % 100000000, 8, 10, QLatin1Char('0')),
                    QStringLiteral("B.P. %1\nQuartier %2").arg(100 + s % 900).arg(1 + s % 40),
                    QStringLiteral("élève")});
        // The class is stored by its code, looked up through the student's position in classes.
        students.add({student.mat, student.sexe, student.pere, student.mere, student.naissance, student.lieu,
                      data.classes[student.classe].code, student.enregistrePar, flag(student.redoublant),
                      flag(student.enRegle), decimal(student.montantVerse), QStringLiteral("0")});
    }
    people.finish();
    students.finish();
    // Each instalment row stores the student's amount net of his reduction, and every row is
    // written with etat "V".
    BatchInsert rows(year(), "INSERT INTO tranche_eleve (id, mat_eleve, id_tranche, montant, etat) VALUES ", 5);
    for (const StudentInstalmentRow& row : data.studentInstalments)
        rows.add({row.id, data.students[row.student].mat, row.idTranche, decimal(row.montant), QStringLiteral("V")});
    rows.finish();
    BatchInsert reductions(year(), "INSERT INTO reduction_frais (id, id_frais, mat_eleve, montant, motif, id_motif) VALUES ", 6);
    for (const ReductionRow& reduction : data.reductions) {
        // The reduction's label and id are taken from its reason, found by position in reasons.
        const ReasonRow& reason = data.reasons[reduction.reason];
        reductions.add({reduction.id, reduction.idFrais, data.students[reduction.student].mat,
                        decimal(reduction.montant), reason.motif, reason.id});
    }
    reductions.finish();
}

void DatasetWriter::writePayments(const YearDataset& data)
{
    // With what each receipt printed, as the payment procedures keep it:
    // the student's class and its language, and each fee's label.
    BatchInsert receipts(year(), "INSERT INTO recu (numero, net_a_payer, reduction, montant_deja_verse, "
                                 "montant_du_versement, solde, solde_autres_frais, mat_eleve, date, heure, "
                                 "login_utilisateur, etat, numero_quitancier, id_banque, classe_imprimee, "
                                 "langue_imprimee) VALUES ", 16);
    // A cancelled receipt is stored with etat "A", any other with "V". Its printed class is "code
    // -- lib" and its printed language is the code of the class's language.
    for (const ReceiptRow& r : data.receipts) {
        const ClassRow& classe = data.classes[data.students[r.student].classe];
        receipts.add({r.numero, decimal(r.netAPayer), decimal(r.reduction), decimal(r.dejaVerse),
                      decimal(r.montant), decimal(r.solde), decimal(r.soldeAutresFrais), data.students[r.student].mat,
                      r.moment.date(), minuteOf(r.moment), r.login,
                      r.cancelled ? QStringLiteral("A") : QStringLiteral("V"), r.reference, r.idBanque,
                      classe.code + QStringLiteral(" -- ") + classe.lib, languageCode(classe.idLangue)});
    }
    receipts.finish();
    // Maps each fee-level link id to the label of its fee. A link whose fee is not in the list
    // gets no entry, and value() then yields an empty label for its receipt lines.
    QHash<int, QString> labelOfLink;
    for (const FeeLinkRow& link : data.feeLinks) {
        for (const FeeRow& fee : data.fees) {
            if (fee.id == link.idFrais)
                labelOfLink.insert(link.id, fee.libelle);
        }
    }
    BatchInsert lines(year(), "INSERT INTO recu_frais (id, numero_recu, id_frais_niveau, reduction, "
                              "montant_deja_verse, montant_du_versement, solde, libelle_frais) VALUES ", 8);
    // Receipt lines and allocations take ids from their position plus one, and name their receipt
    // by its numero, found through its position.
    for (int i = 0; i < data.receiptLines.size(); ++i) {
        const ReceiptLineRow& line = data.receiptLines[i];
        lines.add({i + 1, data.receipts[line.receipt].numero, line.idFraisNiveau, decimal(line.reduction),
                   decimal(line.dejaVerse), decimal(line.versement), decimal(line.solde),
                   labelOfLink.value(line.idFraisNiveau)});
    }
    lines.finish();
    BatchInsert allocations(year(), "INSERT INTO versement (id, numero_recu, id_tranche_eleve, montant) VALUES ", 4);
    for (int i = 0; i < data.allocations.size(); ++i) {
        const AllocationRow& allocation = data.allocations[i];
        allocations.add({i + 1, data.receipts[allocation.receipt].numero, allocation.idTrancheEleve,
                         decimal(allocation.montant)});
    }
    allocations.finish();
    // The numbering goes on after the last receipt, as the engine keeps it.
    year().run("INSERT INTO compteur_recu (id, dernier_numero) VALUES (1, ?)", {int(data.receipts.size())});
}

void DatasetWriter::writeJournal(const YearDataset& data)
{
    BatchInsert journal(year(), "INSERT INTO journal (numero, utilisateur, libelle, poste, operation, domaine, date, "
                                "heure) VALUES ", 8);
    // Journal numbers follow the list order, so the row at position 0 is number 1.
    for (int i = 0; i < data.journal.size(); ++i) {
        const JournalRow& row = data.journal[i];
        journal.add({i + 1, row.login, row.libelle, row.poste, row.operation, row.domaine, row.moment.date(),
                     minuteOf(row.moment)});
    }
    journal.finish();
}

void DatasetWriter::writeExpenses(const YearDataset& data)
{
    // A category without a ceiling keeps plafond 0 and is written as "0.00".
    BatchInsert categories(year(), "INSERT INTO catcharge (id, lib, plafond_depense) VALUES ", 3);
    for (const ExpenseCategoryRow& row : data.expenseCategories)
        categories.add({row.id, row.lib, decimal(row.plafond)});
    categories.finish();
    // The regular flag is written as "O" or "N".
    BatchInsert charges(year(), "INSERT INTO charge (id, lib, id_categorie, reguliere) VALUES ", 4);
    for (const ChargeRow& row : data.charges)
        charges.add({row.id, row.lib, row.idCategorie, row.reguliere ? QStringLiteral("O") : QStringLiteral("N")});
    charges.finish();
    BatchInsert expenses(year(), "INSERT INTO depense (id, numero_depense, date_depense) VALUES ", 3);
    for (const ExpenseRow& row : data.expenses)
        expenses.add({row.id, row.numero, row.date});
    expenses.finish();
    // Each line refers to its charge and its expense by id, and both are written before it.
    BatchInsert lines(year(), "INSERT INTO lignedepense (id_charge, id_depense, mtant) VALUES ", 3);
    for (const ExpenseLineRow& row : data.expenseLines)
        lines.add({row.idCharge, row.idDepense, decimal(row.montant)});
    lines.finish();
}
