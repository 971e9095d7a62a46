/*
 * Tests the student picker TListInsc against a small school database: which students each action
 * lists under a search, a class and the en-règle box, how title clicks reorder them, how the grid
 * reads rows a piece at a time, and what a double click on a row opens, refuses or previews for
 * each action. Each test builds its picker through the picker helper after SetUp has seeded a
 * second class, a language and the cashier's session. Message boxes are captured into messages and
 * kinds and answered Ok, and report previews are flattened into bar-joined captions. Modal forms
 * are caught by a ModalDriver, whose then callbacks inspect each dialog in the order it opens.
 */
#include "data/ui/EntityCombos.h"
#include "fees/payments/PaymentFixture.h"

#include "data/RecordAsRead.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCGroupeEleve.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/forms/ListInscActions.h"
#include "fees/payments/forms/listinscU.h"
#include "fees/payments/forms/UniteVersementPensionArbitraire.h"
#include "fees/setup/UniteReduireFais.h"
#include "fees/setup/UnitParametrageFraisParEleve.h"
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/sql/SqlRunner.h"
#include "support/ModalDriver.h"
#include "support/SentStatements.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// The picker on a school of two classes (6EA and 6EB of level 6E), with
// message boxes recorded and answered OK, and documents previewed into a list
// of captions.
class ListInscTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        // Together with the fixture's class 6EA, this gives level 6E two classes, so the class
        // filter and the class column have something to tell apart.
        addClass("6EB", "6E");
        // The class list offers only classes taught in a language.
        year("INSERT INTO langue (id, code, libelle) VALUES (1, 'FR', 'Français')");
        // Run after both classes exist, so 6EA and 6EB both get language 1 and both stay in the
        // class list.
        year("UPDATE classe SET id_langue = 1");
        // Every box is recorded in order, its text in messages and its kind at the same position
        // in kinds, and answered Ok, so tests can check both the wording and that no box appeared
        // at all.
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request.text);
            kinds.append(request.kind);
            return MessageAnswer::Ok;
        });
        // No preview window is shown: each prepared report's texts are joined with '|' into one
        // string, which tests then search for names, amounts or the print date.
        SetPreviewHandler([this](ReportPrintable& report) { previews.append(report.prepare().texts().join("|")); });
        // The session is on the fixture's year, active and open to archive edits, as the cashier;
        // tests that need other rights set Droits or switch Login before building a picker.
        session.Annee = Year;
        session.Login = Cashier;
        session.AnneeActive = true;
        session.CanEditArchive = true;
        grantRights(Cashier, {"ELEVE_CONSULTATION"});
    }
    void TearDown() override
    {
        // Both handlers are reset before the fixture tears down, because their lambdas capture
        // this and must not be called after the test object is gone.
        SetPreviewHandler({});
        MessageDialogs::SetAnswerer({});
        PaymentFixture::TearDown();
    }

    // A student of the year; a null first name when pnom is empty.
    void student(const QString& mat, const QString& nom, const QString& pnom, const QString& classe,
                 const QString& enRegle = "0", const QString& exclu = "0", const QVariant& groupe = {})
    {
        // An empty first name is bound as a null string QVariant, so the row holds NULL rather
        // than ''; the search and sort cases rely on NGONO having no first name.
        year("INSERT INTO personne (mat, nom, pnom, typ) VALUES (?, ?, ?, 'élève')",
             {mat, nom, pnom.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(pnom)});
        // Birth place, date, mother and sex are fixed so the payment form has values to compare;
        // the group is bound as a null int unless one is given.
        year("INSERT INTO eleve (mat, idclasse, en_regle, exclu, id_groupeeleve, lnais, dnais, mere, sexe) "
             "VALUES (?, ?, ?, ?, ?, 'Yaoundé', '2005-03-07', 'Ngo Bassa', 'M')",
             {mat, classe, enRegle, exclu, groupe.isValid() ? groupe : QVariant(QMetaType::fromType<int>())});
    }

    // A picker as the menu opens it, for an action.
    std::unique_ptr<TListInsc> picker(quint8 appel, const QString& trisens = "asc")
    {
        // Trich is always 'nom', while Trisens is passed through as given, upper case 'ASC'
        // included, so title-click cases can start from either spelling. LoadClasses fills the
        // class combo before Rafraichirtab reads the first list.
        auto form = std::make_unique<TListInsc>(session);
        form->Appel = appel;
        form->Trisens = trisens;
        form->Trich = "nom";
        form->LoadClasses();
        form->Rafraichirtab();
        return form;
    }

    // Matricules of the rows the form holds right now, in grid order; during a piecewise read this
    // is only what has been fetched so far.
    static QStringList listed(const TListInsc& form)
    {
        QStringList mats;
        for (int row = 0; row < form.Rows().size(); ++row)
            mats.append(form.Rows().text(row, "mat"));
        return mats;
    }

    // Index 0 holds no class object and is skipped; with it current, every class is listed. An
    // empty code matches nothing and leaves the combo as it is.
    static void chooseClass(TListInsc& form, const QString& code)
    {
        for (int i = 1; i < form.ComboBoxClasse->count(); ++i)
            if (Entity::ItemObject<TCClasse>(form.ComboBoxClasse, i)->GetCode() == code)
                form.ComboBoxClasse->setCurrentIndex(i);
    }

    // A reduction reason of variable amount; without any such row the picker refuses a reduction,
    // and the reduction form lists these reasons.
    void addReason(const QString& motif)
    {
        year("INSERT INTO motif_reduction (motif, typeReduction, valeurReduction) VALUES (?, 'Montant variable', 1000)",
             {motif});
    }

    // A text parameter of type CH; the reduction cases delete the table first, so at most one
    // value exists for a key.
    void parameter(const QString& nom, const QString& valeur)
    {
        year("INSERT INTO parametres (nom, valeur_text, type_param) VALUES (?, ?, 'CH')", {nom, valeur});
    }

    // The session each picker is built on; tests change Login or Droits on it before calling
    // picker.
    StudentSession session;
    // Texts of every message box, in the order they appeared.
    QStringList messages;
    QList<MessageKind> kinds;
    // One bar-joined caption string per previewed report.
    QStringList previews;
};

TEST_F(ListInscTest, ListFollowsTheActionTheSearchAndTheClass)
{
    // Group 1 exists so A005 can belong to it; action 7 then leaves A005 out.
    year("INSERT INTO groupeeleve (id_groupeeleve, nom_groupeeleve) VALUES (1, 'Fratrie')");
    student("A001", "MBALLA", "Paul", "6EA");
    student("A002", "NGONO", "", "6EB", "1");
    student("A003", "ATEBA", "Marie", "6EA", "0", "1");    // excluded
    student("A004", "ESSOMBA", "Luc", "6EA", "1", "2");    // suspended
    student("A005", "BIYA", "Anne", "6EB", "1", "0", 1);   // in a group
    student("X 06", "OWONA", "Jean", "6EA");
    // Each case builds a fresh picker, then sets the en-règle box, the criterion, the search text
    // and the class before one last refresh.
    const struct {
        quint8 appel;
        bool enRegleSeulement;
        bool parMatricule;
        QString recherche;
        QString classe;
        QStringList expected;
    } cases[] = {
        {1, false, false, "", "", {"A005", "A001", "A002", "X 06"}},
        {6, true, false, "", "", {"A005", "A001", "A002", "X 06"}},   // the box does not filter this list
        {2, false, false, "", "", {"A005", "A001", "A002", "X 06"}},
        {2, true, false, "", "", {"A005", "A002"}},
        {4, false, false, "", "", {"A001", "X 06"}},
        {5, false, false, "", "", {"A001", "X 06"}},
        {7, false, false, "", "", {"A001", "A002", "X 06"}},
        {1, false, false, "MBALLA PAUL", "", {"A001"}},
        {1, false, false, "  NGONO ", "", {"A002"}},                  // no first name, blanks ignored
        {1, false, false, "%", "", {}},                              // a wildcard is a plain character
        {1, false, true, " 0", "", {"X 06"}},                         // a matricule keeps its blanks
        {1, false, true, "A00", "6EB", {"A005", "A002"}},
        {4, false, false, "", "6EB", {}},
    };
    // Expected lists are in name order: BIYA, MBALLA, NGONO, OWONA. A003 (exclu 1) and A004 (exclu
    // 2) appear in no case. Actions 4 and 5 keep only those not en règle (A001, X 06), action 2
    // with the box only those en règle (A005, A002), and action 7 only those in no group.
    for (const auto& c : cases) {
        auto form = picker(c.appel);
        form->CheckBoxEleveEnRegle->setChecked(c.enRegleSeulement);
        // Index 1 searches by matricule: ' 0' finds only X 06 because its blank is kept, whereas
        // the name search trims '  NGONO '.
        form->SetRadioGroup1ItemIndex(c.parMatricule ? 1 : 0);
        form->EditRecherche->setText(c.recherche);
        chooseClass(*form, c.classe);
        // One explicit refresh after all four settings, so each case is checked against a list
        // read with its full criteria.
        form->Rafraichirtab();
        EXPECT_EQ(listed(*form), c.expected) << int(c.appel) << " '" << c.recherche.toStdString() << "'";
    }
    // None of these lists may raise a message box.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ListInscTest, TypingAndChangingTheCriterionRefreshTheList)
{
    student("A001", "MBALLA", "Paul", "6EA");
    student("A002", "NGONO", "", "6EB");
    auto form = picker(1);
    // Typed keys refresh the list by themselves: the text shows in upper case and 'ngo' already
    // narrows it to NGONO.
    QTest::keyClicks(form->EditRecherche, "ngo");
    EXPECT_EQ(form->EditRecherche->text(), "NGO");
    EXPECT_EQ(listed(*form), (QStringList{"A002"}));
    // Switching the criterion clears the search and lists everyone again.
    form->RadioGroup1Click();
    EXPECT_EQ(form->EditRecherche->text(), "");
    EXPECT_EQ(listed(*form), (QStringList{"A001", "A002"}));
    // Choosing a class also refreshes without a call to Rafraichirtab.
    chooseClass(*form, "6EA");
    EXPECT_EQ(listed(*form), (QStringList{"A001"}));
}

TEST_F(ListInscTest, TitleClicksReverseTheFirstKeyOnly)
{
    student("A001", "MBALLA", "Paul", "6EA");
    student("A009", "MBALLA", "Albert", "6EA");
    student("A002", "NGONO", "", "6EB");
    student("A003", "ABENA", "Zoé", "6EB");
    // The default order is name, then first name, with a missing first name before any other:
    // ABENA, MBALLA Albert, MBALLA Paul, NGONO.
    const struct {
        QString trisens;
        QList<int> clicks;  // columns: 0 Matricule, 1 Nom(s), 2 Prénom(s), 3 Classe
        QString sens;
        QStringList expected;
    } cases[] = {
        {"asc", {}, "asc", {"A003", "A009", "A001", "A002"}},
        {"asc", {1}, "desc", {"A002", "A009", "A001", "A003"}},    // ties stay by first name
        {"ASC", {1}, "asc", {"A003", "A009", "A001", "A002"}},
        {"asc", {1, 1}, "asc", {"A003", "A009", "A001", "A002"}},
        {"asc", {0}, "desc", {"A009", "A003", "A002", "A001"}},
        {"ASC", {2}, "asc", {"A002", "A009", "A001", "A003"}},    // no first name comes first
        {"asc", {3}, "desc", {"A003", "A009", "A001", "A002"}},   // the class column keeps the default order
    };
    for (const auto& c : cases) {
        auto form = picker(1, c.trisens);
        // From 'asc' a click gives 'desc', while from 'desc' or 'ASC' it gives 'asc'. Only the
        // clicked column's direction changes; MBALLA Albert stays before Paul even in descending
        // name order.
        for (int column : c.clicks)
            form->DBGrid1TitleClick(column);
        // Clicking the class column (3) flips Trisens yet leaves the default name order on screen.
        EXPECT_EQ(form->Trisens, c.sens) << c.trisens.toStdString() << " " << c.clicks.size();
        EXPECT_EQ(listed(*form), c.expected) << c.trisens.toStdString() << " " << c.clicks.size();
    }
}

// Each order, each search and each class is read a piece at a time: one
// statement for the first piece, the rest as the grid scrolls, and read to
// its end the list holds the rows of one whole read in its order (ties on the
// name, a missing first name), no statement sent twice.
TEST_F(ListInscTest, EachOrderAndSearchIsReadAPieceAtATimeAsOneWholeRead)
{
    // A009 and A007 tie on both name and first name, and two students lack a first name, so each
    // piece must follow the whole read even across ties and nulls.
    student("A001", "MBALLA", "Paul", "6EA");
    student("A009", "MBALLA", "Albert", "6EA");
    student("A007", "MBALLA", "Albert", "6EB");
    student("A002", "NGONO", "", "6EB");
    student("A003", "ABENA", "Zoé", "6EB");
    student("A004", "ESSOMBA", "", "6EA");
    TListInsc form(session);
    form.Appel = 1;
    // With pieces of two rows, six students need the first statement and then two more fetches.
    form.FirstPieceRows = 2;
    form.LoadClasses();
    // Statements are recorded from here on, so those sent while building the form and loading
    // classes are not counted.
    SentStatements statements;
    QStringList& sent = statements.sent;
    QAbstractItemModel* grid = form.DBGrid1->model();
    // Called right after the change under test: exactly one statement, the first piece, must have
    // been sent. It then reads the whole list with ListeInscrits::Liste on the same criteria,
    // checks that the grid shows its first two rows with row 0 current, fetches the rest, and
    // compares the full lists.
    const auto readToEnd = [&](const std::string& what, int rows) {
        EXPECT_EQ(sent.size(), 1) << what;
        ListeInscritsCriteres whole;
        whole.Appel = form.Appel;
        whole.Trich = form.Trich;
        whole.Trisens = form.Trisens;
        whole.Recherche = form.EditRecherche->text();
        // currentIndex 0 means no class, so CodeClasse stays empty as it does in the form.
        if (form.ComboBoxClasse->currentIndex() > 0)
            whole.CodeClasse = Entity::CurrentObject<TCClasse>(form.ComboBoxClasse)->GetCode();
        const SqlResult all = ListeInscrits::Liste(whole);
        QStringList expected;
        for (int row = 0; row < all.size(); ++row)
            expected.append(all.text(row, "mat"));
        ASSERT_EQ(expected.size(), rows) << what;
        EXPECT_EQ(listed(form), expected.mid(0, 2)) << what;
        EXPECT_EQ(form.CurrentRow(), 0) << what;
        while (grid->canFetchMore({}))
            grid->fetchMore({});
        EXPECT_EQ(listed(form), expected) << what;
        // Index 1 is the whole read sent inside this lambda, after the first piece and before any
        // fetch; once it is removed, every remaining piece statement must differ.
        sent.removeAt(1);  // the whole read
        EXPECT_EQ(sent.removeDuplicates(), 0) << what;
    };
    // Columns 0 to 2, each clicked twice, cover both directions of matricule, name and first name,
    // each over all six students.
    for (int column = 0; column < 3; ++column) {
        for (int click = 0; click < 2; ++click) {
            sent.clear();
            form.DBGrid1TitleClick(column);
            readToEnd((form.Trich + " " + form.Trisens).toStdString(), 6);
        }
    }
    sent.clear();
    form.EditRecherche->setText("MB");
    // Four rows show that the search matches inside a name, not only at its start: three MBALLA
    // and ESSOMBA.
    readToEnd("MB", 4);  // ESSOMBA too
    sent.clear();
    // Clearing the search also refreshes; the statements it sends are discarded before the class
    // is chosen, so the check sees only the class's read.
    form.EditRecherche->clear();
    sent.clear();
    chooseClass(form, "6EB");
    // 6EB holds A007, A002 and A003.
    readToEnd("6EB", 3);
}

TEST_F(ListInscTest, AnEmptyListRefusesEveryAction)
{
    ModalDriver driver;
    for (quint8 appel : {1, 2, 4, 5, 6, 7}) {
        auto form = picker(appel);
        // Each action is tried twice on an empty list, by double click and by Return on the shown
        // grid, and the picker must stay open.
        form->DBGrid1DblClick();
        form->show();
        QTest::keyClick(form->DBGrid1, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible()) << int(appel);
    }
    // Two refusals for each of the six actions, one per way of choosing.
    EXPECT_EQ(messages, QStringList(12, "Aucun élève sélectionné"));
    EXPECT_TRUE(driver.opened.isEmpty());
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(ListInscTest, PaymentIsRefusedWhenTheUserMayCollectNoneOfTheFees)
{
    student("A001", "MBALLA", "Paul", "6EA");
    owe("A001", addFee("Pension", "20000", 1, {"20000"}));
    // caisse2 gets only the Payment right and no row in auth_frais, so none of A001's fees is one
    // he may collect.
    year("INSERT INTO utilisateur (login, pass, nom) VALUES ('caisse2', SHA1('x'), 'Caissier Deux')");
    grantRights("caisse2", {SessionRights::Payment});
    session.Login = "caisse2";
    ModalDriver driver;
    auto form = picker(4);
    form->DBGrid1DblClick();
    EXPECT_EQ(messages, (QStringList{"Vous n'êtes pas autorisé à percevoir les frais restants pour cet élève.\r\n"
                                     "Contactez votre administrateur pour qu'il vérifie qu'il a paramétré les frais "
                                     "que vous avez le droit de percevoir avec votre compte"}));
    EXPECT_TRUE(driver.opened.isEmpty());
}

// He may collect only a fee the student has paid up, and another remains: the
// same word as when he may collect none, not a form where nothing remains.
TEST_F(ListInscTest, PaymentIsRefusedWhenTheFeesTheUserMayCollectArePaidUp)
{
    student("A001", "MBALLA", "Paul", "6EA");
    const Fee tenue = addFee("Tenue", "5000", 1, {"5000"});
    owe("A001", tenue);
    owe("A001", addFee("Pension", "20000", 2, {"20000"}));
    // Tenue is paid in full, so the one fee caisse2 may collect leaves nothing to collect, while
    // Pension is still owed.
    pay(request("A001", 5000, ids({tenue})));
    year("INSERT INTO utilisateur (login, pass, nom) VALUES ('caisse2', SHA1('x'), 'Caissier Deux')");
    year("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (?, 'caisse2')", {tenue.id});
    grantRights("caisse2", {SessionRights::Payment});
    session.Login = "caisse2";
    ModalDriver driver;
    auto form = picker(4);
    ASSERT_EQ(listed(*form), QStringList{"A001"});
    form->DBGrid1DblClick();
    // The refusal is the same text as when no fee at all is authorised.
    EXPECT_EQ(messages, QStringList{PaymentEntryRules::FraisNonAutorises});
    EXPECT_TRUE(driver.opened.isEmpty());
}

TEST_F(ListInscTest, ReductionAfterAPaymentNeedsTheParameterAndAReason)
{
    student("A001", "MBALLA", "Paul", "6EA");
    student("A002", "NGONO", "", "6EA");
    const Fee pension = addFee("Pension", "20000", 1, {"20000"});
    owe("A001", pension);
    owe("A002", pension);
    pay(request("A001", 5000, ids({pension})));
    const QString afterPayment = "Cet élève a déjà effectué un versement.\r\n Impossible de réduire les frais.\r\n"
                                 "Veuillez annuler tous les versements effectués par cet élève avant de réaliser "
                                 "cette opération.";
    const QString noReason
        = "Aucun motif de reduction enregistrer.\r\n Veuillez d'abord enregistrer les motifs de reduction.";
    const struct {
        QString mat;
        QString parameter;  // empty: no row
        QString refusal;    // of the payment check
    } cases[] = {
        {"A001", "", afterPayment}, {"A001", "0", afterPayment}, {"A001", "x", afterPayment},
        {"A001", "1", ""},          {"A002", "0", ""},
    };
    const QString key = "CALVORINE_AUTHORIZED_SCHOOL_FEES_DISCOUNT_ADD_REMOUVE_AFTER_PAYMENT";
    for (const auto& c : cases) {
        // Cleared for each case, so only that case's value, or none, is stored.
        year("DELETE FROM parametres");
        if (!c.parameter.isEmpty())
            parameter(key, c.parameter);
        EleveInscrit eleve;
        eleve.mat = c.mat;
        EXPECT_EQ(ListInscActions::RefusDeReduction(session, eleve), c.refusal) << c.mat.toStdString() << " "
                                                                               << c.parameter.toStdString();
    }
    // Through the picker: refused after the payment, then for want of a reason.
    ModalDriver driver;
    // The parameter still holds '0' from the last case: A001 on row 0 is refused for his payment,
    // and A002 on row 1 passes that check but meets the missing reason.
    auto form = picker(5);
    form->DBGrid1DblClick();
    form->SelectRow(1);
    form->DBGrid1DblClick();
    EXPECT_EQ(messages, (QStringList{afterPayment, noReason}));
    EXPECT_TRUE(driver.opened.isEmpty());
}

TEST_F(ListInscTest, EntryIntoAGroupIsSavedJournaledAndClosesThePicker)
{
    year("INSERT INTO groupeeleve (id_groupeeleve, nom_groupeeleve) VALUES (3, 'Fratrie Mballa')");
    student("A001", "MBALLA", "Paul", "6EA");
    student("A002", "MBALLA", "Anne", "6EA");
    auto form = picker(7);
    // The picker holds the target group; shared_ptr takes ownership of what FindByID returns.
    form->UnGroupeEleve = std::shared_ptr<TCGroupeEleve>(TCGroupeEleve::FindByID(3, Year));
    form->show();
    // Row 1 is A001, because Anne sorts before Paul within MBALLA.
    form->SelectRow(1);
    form->DBGrid1DblClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).toStdString();
    // IFNULL turns a missing group into 'aucun', so the null can be compared as text.
    const SqlResult rows = year("SELECT mat, IFNULL(id_groupeeleve, 'aucun') AS groupe FROM eleve ORDER BY mat");
    EXPECT_EQ(rows.text(0, "groupe"), "3");
    EXPECT_EQ(rows.text(1, "groupe"), "aucun");
    const SqlResult journal = year("SELECT utilisateur, libelle, operation, domaine FROM journal");
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.text(0, "utilisateur"), Cashier);
    EXPECT_EQ(journal.text(0, "libelle"), "Ajout de l'élève ##A001 -- MBALLA Paul## dans le groupe ##Fratrie Mballa##");
    // Operation and domain are compared as one string, '3' followed by '0'.
    EXPECT_EQ(journal.text(0, "operation") + journal.text(0, "domaine"), "30");

    // The next opening lists only the student still in no group.
    EXPECT_EQ(listed(*picker(7)), (QStringList{"A002"}));
}

// Another desk put him in a group after the picker listed him in none: he
// is not moved unseen. The cashier reads why, alone, as a warning, and the
// picker closes as after any entry.
TEST_F(ListInscTest, EntryIntoAGroupIsRefusedWhenAnotherDeskGroupedHimMeanwhile)
{
    year("INSERT INTO groupeeleve (id_groupeeleve, nom_groupeeleve) VALUES (3, 'Fratrie Mballa'), (4, 'Internat')");
    student("A001", "MBALLA", "Paul", "6EA");
    auto form = picker(7);
    form->UnGroupeEleve = std::shared_ptr<TCGroupeEleve>(TCGroupeEleve::FindByID(3, Year));
    form->show();
    // Updating the table directly changes A001's group after the picker listed him with none.
    year("UPDATE eleve SET id_groupeeleve = 4 WHERE mat = 'A001'");
    form->SelectRow(0);
    form->DBGrid1DblClick();
    // The update is refused with only this warning: group 4 is kept, nothing is journaled and no
    // transaction is left open.
    EXPECT_EQ(messages, QStringList{RecordAsRead::ChangedElsewhere("le groupe de cet élève")});
    EXPECT_EQ(kinds, QList<MessageKind>{MessageKind::Warning});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(year("SELECT id_groupeeleve FROM eleve WHERE mat = 'A001'").text("id_groupeeleve"), "4");
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM journal").text("n"), "0");
    EXPECT_FALSE(dataModule->InTransaction());
}

TEST_F(ListInscTest, FeesOfAStudentOpenOnTheFeesFreeOfPayments)
{
    addLevel("5E");
    addClass("5EA", "5E");
    year("UPDATE classe SET id_langue = 1");
    student("A001", "MBALLA", "Paul", "6EA");
    student("A002", "NGONO", "", "5EA");
    owe("A001", addFee("Pension", "20000", 1, {"20000"}));
    // Cantine belongs to level 6E but is not given to A001, so the level list holds one fee
    // besides his Pension.
    addFee("Cantine", "5000", 2, {"5000"});   // of his level, not given to him
    // The only fee of level 5E is one A002 has paid on.
    const Fee pension5 = addFee("Pension 5E", "25000", 1, {"25000"}, "5E");
    owe("A002", pension5);
    pay(request("A002", 1000, ids({pension5})));
    ModalDriver driver;
    // Checks the dialog for A001: his one fee in his own list and the one free level fee in the
    // other.
    driver.then([](QDialog* dialog) {
        auto* form = qobject_cast<TFormParametrageFraisParEleve*>(dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(QStringList({form->Matricule, form->Nom, form->Prenom, form->Code_Niveau, form->Code_Classe}),
                  (QStringList{"A001", "MBALLA", "Paul", "6E", "6EA"}));
        EXPECT_TRUE(form->ListeIDFrais.startsWith('(') && form->ListeIDFrais.endsWith(')'));
        EXPECT_EQ(form->LabelFraisEleve->text(), "Frais attribués à l'élève MBALLA Paul -- A001 -- 6EA");
        EXPECT_EQ(form->ListBoxFraisEleve->count(), 1);
        EXPECT_EQ(form->ListBoxFraisNiveau->count(), 1);
    });
    auto form = picker(1);
    form->DBGrid1DblClick();
    form->SelectRow(1);
    // Row 1 is A002, whose only level fee has a payment, so no form opens for him and a message
    // explains why; hence one title.
    form->DBGrid1DblClick();
    EXPECT_EQ(driver.titles, QStringList{QCoreApplication::applicationName() + " -- Paramétrage des tranches par élève"});
    EXPECT_EQ(messages, (QStringList{"Cet élève a déjà effectué des versements dans tous les frais paramétrés pour "
                                     "son niveau.\r\nImpossible de modifier les frais qu'il doit payer"}));
    EXPECT_EQ(driver.unexpected, 0);
}

TEST_F(ListInscTest, PaymentOpensFilledAfterTheStudentsFeesWhenTheUserMaySetThem)
{
    student("A001", "MBALLA", "Paul", "6EA");
    const Fee pension = addFee("Pension", "20000", 1, {"20000"});
    const Fee cantine = addFee("Cantine", "5000", 2, {"5000"});
    owe("A001", pension);
    owe("A001", cantine);
    addReason("Orphelin");
    addReason("Enfant du personnel");
    // With this right the fees form opens first, then the payment form; the two then callbacks
    // check them in that order.
    session.Droits = {"PARAMETRE_FRAIS_PAR_ELEVE"};
    ModalDriver driver;
    driver.then([](QDialog* dialog) { EXPECT_NE(qobject_cast<TFormParametrageFraisParEleve*>(dialog), nullptr); });
    driver.then([&](QDialog* dialog) {
        auto* form = qobject_cast<TVersementPensionArbitraire*>(dialog);
        ASSERT_NE(form, nullptr);
        // Both owed fees are passed, two ids separated by ', '.
        EXPECT_EQ(form->ListeIdFrais.split(", ").size(), 2);
        EXPECT_EQ(QStringList({form->Matricule, form->Nom, form->Prenom, form->DateDeNaissance, form->LieuDeNaissance,
                               form->Classe, form->Code_Classe, form->Code_Niveau}),
                  (QStringList{"A001", "MBALLA", "Paul", "07/03/2005", "Yaoundé", "6EA -- 6EA lib", "6EA", "6E"}));
        EXPECT_EQ(form->ComboBoxMotifReduction->count(), 2);
        EXPECT_EQ(form->ComboBoxMotifReduction->currentIndex(), 0);
        // Without the multi-bank parameter the bank group is disabled and the bank combo stays
        // empty.
        EXPECT_FALSE(form->GroupBoxBanque->isEnabled());
        EXPECT_FALSE(form->ComboBoxBanque->isEnabled());
        EXPECT_EQ(form->ComboBoxBanque->count(), 0);
        // A payment that settles him takes him off the list once the form is closed.
        year("UPDATE eleve SET en_regle = '1'");
    });
    auto form = picker(4);
    form->DBGrid1DblClick();
    EXPECT_EQ(driver.titles, (QStringList{QCoreApplication::applicationName() + " -- Paramétrage des frais par élève",
                                          QCoreApplication::applicationName() + " -- Effectuer un versement arbitraire"}));
    // After the forms close the list is read again; A001 is now en règle, so action 4 lists no
    // one.
    EXPECT_TRUE(form->Rows().isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).toStdString();
}

TEST_F(ListInscTest, PaymentSkipsTheFeesSilentlyWhenNoneIsFreeAndOffersTheBanks)
{
    student("A001", "MBALLA", "Paul", "6EA");
    const Fee pension = addFee("Pension", "20000", 1, {"10000", "10000"});
    owe("A001", pension);
    // Half the pension is paid, so no fee is free of payments: the fees form is skipped without a
    // message and only the payment form opens.
    pay(request("A001", 10000, ids({pension})));
    addBank(1, "Caisse");
    addBank(2, "Afriland");
    // With this parameter at '1' the bank group is enabled and lists both banks.
    parameter("CALVORINE_SCHOOL_FEES_PAYED_IN_MULTIPLE_BANK", "1");
    session.Droits = {"PARAMETRE_FRAIS_PAR_ELEVE"};
    ModalDriver driver;
    driver.then([](QDialog* dialog) {
        auto* form = qobject_cast<TVersementPensionArbitraire*>(dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->GroupBoxBanque->isEnabled());
        EXPECT_EQ(form->ComboBoxBanque->count(), 2);
    });
    picker(4)->DBGrid1DblClick();
    EXPECT_EQ(driver.opened, QStringList{"VersementPensionArbitraire"});
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).toStdString();
}

TEST_F(ListInscTest, ReductionOpensOnTheStudentsFeesAndTheReasons)
{
    student("A001", "MBALLA", "Paul", "6EA");
    owe("A001", addFee("Pension", "20000", 1, {"20000"}));
    addReason("Orphelin");
    ModalDriver driver;
    driver.then([](QDialog* dialog) {
        auto* form = qobject_cast<TFormReduireFais*>(dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(QStringList({form->Matricule, form->NomPrenom, form->Classe}),
                  (QStringList{"A001", "MBALLA Paul", "6EA -- 6EA lib"}));
        EXPECT_EQ(form->ComboBoxFrais->currentText(), "Pension");
        EXPECT_EQ(form->ComboBoxMotifReduction->currentText(), "Orphelin");
    });
    // The one dialog is the reduction form on A001, with his one fee and the one reason
    // preselected.
    picker(5)->DBGrid1DblClick();
    EXPECT_EQ(driver.titles, QStringList{QCoreApplication::applicationName()
                                         + " -- Appliquer une réduction à un frais pour un élève donné"});
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).toStdString();
}

TEST_F(ListInscTest, PaymentListAndCertificateArePreviewedForTheStudent)
{
    student("A001", "MBALLA", "Paul", "6EA", "1");
    student("A002", "NGONO", "Anne", "6EA", "1");
    const Fee pension = addFee("Pension", "20000", 1, {"20000"});
    owe("A001", pension);
    pay(request("A001", 15000, ids({pension})));
    auto list = picker(6);
    list->DBGrid1DblClick();     // A001 has paid
    list->SelectRow(1);
    list->DBGrid1DblClick();     // A002 has not
    // Only A001's payment list is previewed; A002 gets a message instead.
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains("MBALLA Paul")) << previews[0].toStdString();
    // '15' is matched rather than a formatted amount, so the check does not depend on how 15000 is
    // grouped.
    EXPECT_TRUE(previews[0].contains("15")) << previews[0].toStdString();
    EXPECT_EQ(messages, QStringList{"Aucun versement effectué par cet élève."});

    previews.clear();
    picker(2)->DBGrid1DblClick();   // the picker lists only students en règle
    ASSERT_EQ(previews.size(), 1);
    // Captions are joined by '|', so the print line is matched with its leading bar and today's
    // date as dd/MM/yyyy.
    EXPECT_TRUE(previews[0].contains("|Imprimé le " + QDate::currentDate().toString("dd/MM/yyyy") + " à "))
        << previews[0].toStdString();
    EXPECT_TRUE(previews[0].contains("|NGONO Anne|")) << previews[0].toStdString();  // the only one en règle
}

} // namespace
