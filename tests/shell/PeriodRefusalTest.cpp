/*
 * Drives ten cases over eight period dialogs for expenses, payments and the operations journal,
 * each built by its own factory. In each case the test types a non-date into one period field and
 * presses what lists or prints. It then expects exactly the refusal naming that field, no preview
 * and no listed row. Next it types a valid date back and expects no field refusal. Messages and
 * previews are captured through the answerer and preview hooks installed in SetUp and cleared in
 * TearDown, and each case resets both before acting.
 */
#include "expenses/UnitBilanFinancier.h"
#include "expenses/UnitParamImpressionBIlanEntreesSorties.h"
#include "expenses/depenseU.h"
#include "expenses/idepenseU.h"
#include "fees/payments/forms/UnitListeVersement.h"
#include "fees/payments/reports/JournalResumeVersementsU.h"
#include "fees/payments/reports/selectdateU.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/MessageDialogs.h"
#include "shell/admin/JournalU.h"
#include "students/record/StudentSession.h"
#include "support/DatabaseTest.h"
#include "support/TypedDate.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>

#include <functional>
#include <memory>

namespace {

// The dialogs that read a period to list or print: a period field holding no
// date is refused by name, and nothing is read or printed from it (its date()
// would be 14/09/1752). One expense, one paid receipt and one journal row of
// 03/10/2011 lie outside every period the dialogs open on, and inside the one
// from 1752 to today.
class PeriodRefusalTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        year("INSERT INTO catcharge (id, lib) VALUES (1, 'Fournitures')");
        year("INSERT INTO charge (id, lib, id_categorie) VALUES (1, 'Craie', 1)");
        year("INSERT INTO depense (id, numero_depense, date_depense) VALUES (1, 'D-1', '2011-10-03')");
        year("INSERT INTO lignedepense (id_charge, id_depense, mtant) VALUES (1, 1, 2500)");
        year("INSERT INTO classe (code, niv) VALUES ('6A', '6E')");
        year("INSERT INTO personne (mat, nom) VALUES ('E1', 'ABENA')");
        year("INSERT INTO eleve (mat, idclasse) VALUES ('E1', '6A')");
        // Receipt '00001/12' is tied to the student's tranche through the versement row. The
        // expense, the receipt and the journal row all carry 03/10/2011, the one day the later
        // valid period is built to include.
        year("INSERT INTO recu (numero, mat_eleve, date, heure, montant_du_versement, etat) "
             "VALUES ('00001/12', 'E1', '2011-10-03', '08:00', 5000, 'V')");
        year("INSERT INTO tranche (id, id_frais) VALUES (1, 1)");
        year("INSERT INTO tranche_eleve (id, mat_eleve, id_tranche) VALUES (1, 'E1', 1)");
        year("INSERT INTO versement (numero_recu, id_tranche_eleve) VALUES ('00001/12', 1)");
        year("INSERT INTO journal (utilisateur, libelle, operation, domaine, date, heure) "
             "VALUES ('admin', 'Connexion réussie', 'Connexion', 'Administration', '2011-10-03', '10:00')");
        // Every message is recorded and answered Ok, so no dialog waits for a user. The recorded
        // list is what each case compares with its expected refusal.
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request.text);
            return MessageAnswer::Ok;
        });
        // Counting previews instead of showing them lets each case assert that nothing was
        // printed.
        SetPreviewHandler([this](ReportPrintable&) { ++previews; });
        session.Annee = Year;
        session.Login = QStringLiteral("admin");
        session.Droits = {QStringLiteral("NOTE_IMPRESSION")};
        session.AnneeActive = true;
        session.CanEditArchive = true;
    }

    void TearDown() override
    {
        // Both hooks are global and their lambdas capture this fixture, so they are cleared before
        // the fixture goes away.
        SetPreviewHandler({});
        MessageDialogs::SetAnswerer({});
        DatabaseTest::TearDown();
    }

    // Finds a child by object name and type. When none matches, it records a non-fatal failure
    // that names the widget.
    template <typename T>
    static T* named(QDialog& dialog, const char* name)
    {
        T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The rows a list shows; a print dialog has none.
    static int listed(QDialog& dialog)
    {
        // Any view named DBGrid1 counts as the dialog's list. Without one the count is 0, the same
        // value a refusal must leave behind.
        const auto* grid = dialog.findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"));
        return grid ? grid->model()->rowCount() : 0;
    }

    StudentSession session;
    QStringList messages;
    int previews = 0;
};

// Factory for dialogs that need only Prepare() after construction. It takes the session so that it
// fits PeriodCase::open.
template <typename Form>
std::unique_ptr<QDialog> prepared(const StudentSession& session)
{
    auto form = std::make_unique<Form>(session);
    form->Prepare();
    return form;
}

// The payments list needs Preparer(true) instead of Prepare().
std::unique_ptr<QDialog> openedPaymentsList(const StudentSession& session)
{
    auto form = std::make_unique<TFormListeVersement>(session);
    form->Preparer(true);
    return form;
}

// The journal ignores the session and is reset to the test year instead.
std::unique_ptr<QDialog> openedJournal(const StudentSession&)
{
    auto form = std::make_unique<TJournal>();
    form->ResetForYear(DatabaseTest::Year);
    return form;
}

// One case holds a label for the trace, how to open the dialog, an optional checkbox, the field
// and the text typed into it, the widget that runs the action, and the expected refusal, which may
// be cut short.
struct PeriodCase {
    const char* dialog;
    std::unique_ptr<QDialog> (*open)(const StudentSession&);
    const char* periodBox; // ticked first when the period is optional
    const char* field;     // the field typed into, "Du" or "Au"
    const char* typed;
    const char* button; // what runs the list or the print
    const char* refusal;
};

// The shared tail of every refusal whose table text stops right after the typed value.
const char* const notADate = "», qui n'est pas une date : saisissez une date du type jj/mm/aaaa.";

// "\b" is typed as a backspace, which empties the field, and its expected refusal reports the
// field as empty. The other typed texts are impossible dates, partial dates or dates out of range.
// For some cases the "button" is a checkbox whose click reruns the list.
const PeriodCase periodCases[] = {
    {"Bilan financier", prepared<TFormBilanFinancier>, nullptr, "DateTimePickerDebut", "31/02/2026", "BitBtn1",
     "Opération annulée. Le champ « Du » contient « 31/02/2026 "},
    {"Dépenses imprimées", prepared<Tidepense>, nullptr, "DateTimePicker2", "\b", "BitBtn1",
     "Opération annulée. Le champ « Au » est vide : saisissez une date du type jj/mm/aaaa."},
    {"Dépenses exportées", prepared<Tidepense>, nullptr, "DateTimePicker1", "00/00/0000", "BitBtn3",
     "Opération annulée. Le champ « Du » contient « 00/00/0000 "},
    {"Bilan des entrées et sorties", prepared<TFormParamImpressionBIlanEntreesSorties>, nullptr,
     "DateTimePickerDebutPeriode", "15/1", "BitBtn1", "Opération annulée. Le champ « Du » contient « 15/1 "},
    {"Gestion des dépenses", prepared<Tdepense>, nullptr, "DateTimePickerDebut", "15/1", "CheckBoxCategorie",
     "Opération annulée. Le champ « Du » contient « 15/1 "},
    {"Résumé des versements", prepared<TJournalResumeVersementsForm>, nullptr, "DateTimePickerFinPeriode",
     "01/01/1700", "BitBtnImprimer",
     "Opération annulée. Le champ « Au » contient « 01/01/1700 », hors des dates permises (du 14/09/1752 au "
     "31/12/9999)."},
    {"Journal des versements", prepared<TSelectDate>, nullptr, "DateTimePickerDebutPeriode", "31/02/2026",
     "BitBtn1", "Opération annulée. Le champ « Du » contient « 31/02/2026 "},
    {"Liste des versements", openedPaymentsList, "CheckBoxFiltrerPeriode", "DateTimePickerDebutPeriode", "\b",
     "CheckBoxVersementValide",
     "Opération annulée. Le champ « Du » est vide : saisissez une date du type jj/mm/aaaa."},
    {"Journal des opérations (liste)", openedJournal, nullptr, "DateTimePickerDateDebut", "31/02/2026", "CheckBox5",
     "Opération annulée. Le champ « Du » contient « 31/02/2026 "},
    {"Journal des opérations (impression)", openedJournal, nullptr, "DateTimePicker2", "00/00/0000", "BitBtnImprimer",
     "Opération annulée. Le champ « Au » contient « 00/00/0000 "},
};

// The refusal in full: those cut before the closing quote end on notADate.
QString fullRefusal(const char* refusal)
{
    // A text ending in a space gets notADate appended. For example, "Le champ « Du » contient «
    // 15/1 " becomes "… « 15/1 », qui n'est pas une date : …". The empty-field and out-of-range
    // texts do not end in a space, so they stay as given.
    const QString text = QString::fromUtf8(refusal);
    return text.endsWith(QLatin1Char(' ')) ? text + QString::fromUtf8(notADate) : text;
}

TEST_F(PeriodRefusalTest, APeriodFieldHoldingNoDateIsRefusedByNameAndNothingIsListedOrPrinted)
{
    for (const PeriodCase& c : periodCases) {
        SCOPED_TRACE(c.dialog);
        const std::unique_ptr<QDialog> dialog = c.open(session);
        // An optional period is ignored until its box is ticked, so ticking it makes the typed
        // field matter.
        if (c.periodBox)
            named<QCheckBox>(*dialog, c.periodBox)->setChecked(true);
        // Each dialog opens on a period that excludes 03/10/2011, so any row seen later must come
        // from the typed period. A failure here is fatal and stops the remaining cases.
        ASSERT_EQ(listed(*dialog), 0);
        TypeDate(named<QDateEdit>(*dialog, c.field), QString::fromUtf8(c.typed));
        messages.clear();
        previews = 0;

        // Exactly one message (the refusal), no preview and still no row together show that the
        // bad field stopped the action before anything was read.
        named<QAbstractButton>(*dialog, c.button)->click();
        EXPECT_EQ(messages, QStringList{fullRefusal(c.refusal)});
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(listed(*dialog), 0);

        // Once the field holds a date again, the period is no longer refused:
        // from 03/10/2011 a list shows the row of that day.
        messages.clear();
        // The refusal text tells which field was typed into. A « Du » field gets 03/10/2011 and an
        // « Au » field gets today's date.
        const bool start = fullRefusal(c.refusal).contains(QStringLiteral("« Du »"));
        const bool list = dialog->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1")) != nullptr;
        TypeDate(named<QDateEdit>(*dialog, c.field),
                 start ? QStringLiteral("03/10/2011") : QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // A list is checked without any click, so typing a valid start date must by itself rerun
        // it and show the one row of 03/10/2011. A list whose end was moved keeps its own start,
        // which excludes that day, so it is not counted.
        if (start && list) {
            EXPECT_EQ(listed(*dialog), 1);
        }
        // Print dialogs act only on their button, so it is pressed again. Only "Le champ" refusals
        // are forbidden afterwards, and other messages are allowed.
        if (!list)
            named<QAbstractButton>(*dialog, c.button)->click();
        for (const QString& message : messages)
            EXPECT_FALSE(message.contains(QStringLiteral("Le champ"))) << message.toStdString();
    }
}

} // namespace
