#include "data/LostReplyOutcome.h"
#include "data/SchoolRecord.h"
#include "data/ui/EntityCombos.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCClasse.h"
#include "platform/sql/AppError.h"
#include "platform/ui/ResultGrid.h"
#include "students/movements/AjoutAncienEleve.h"
#include "students/StudentFixture.h"
#include "students/movements/UAjouterAncienEleve.h"
#include "support/TestServer.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Former = QStringLiteral("bd_2010_2011");

// The former year 2010/2011 has the same section and levels; its 6A held
// ANGO (promoted), BIKOK (repeating), CHOUPO (promoted, a namesake of a
// student of the working year) and ETOA, already enrolled again. 5E has a fee.
class AjouterAncienEleveTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        createOtherYear("2010/2011");
        central("INSERT INTO annee_scolaire (code, active) VALUES ('2011/2012', '1'), ('2010/2011', '0')");
        formerRows();
        addStudent({"12A003", "CHOUPO", "Eric"});
        addStudent({"11A004", "ETOA", "Luc"});
        fee5E = addFee("Scolarité 5E", "5E", {30000, 20000});
        session.Login = "secretaire";
    }

    void formerRows()
    {
        year("INSERT INTO bd_2010_2011.langue (code, libelle) VALUES ('FR', 'Français')");
        year("INSERT INTO bd_2010_2011.section (id, code, libelle, id_langue) VALUES (?, 'FR', 'Francophone', 1)",
             {sectionId});
        year("INSERT INTO bd_2010_2011.niveau (code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, ?), "
             "('5E', 'Cinquième', 2, ?)",
             {sectionId, sectionId});
        year("INSERT INTO bd_2010_2011.classe (code, lib, niv, id_langue) VALUES ('6A', 'Sixième A', '6E', 1), "
             "('5A', 'Cinquième A', '5E', 1)");
        formerStudent("11A001", "ANGO", "Paul", "6A", "Promu(e)", 12.5);
        formerStudent("11A002", "BIKOK", "Jean", "6A", "Redouble", 7);
        formerStudent("11A003", "CHOUPO", "Eric", "6A", "Promu(e)", 11);
        formerStudent("11A004", "ETOA", "Luc", "6A", "Promu(e)", 14);
        formerStudent("11A005", "FOUDA", "Eve", "5A", "", -1);
        year("UPDATE bd_2010_2011.photos SET photo = ? WHERE matricule = '11A001'", {photo});
    }

    void formerStudent(const QString& mat, const QString& nom, const QString& pnom, const QString& classe,
                       const QString& decision, double moyenne)
    {
        year("INSERT INTO bd_2010_2011.personne (mat, nom, pnom, nat, tel, adr, typ) "
             "VALUES (?, ?, ?, 'Camerounaise', '699000000', 'Yaoundé', 'élève')",
             {mat, nom, pnom});
        year("INSERT INTO bd_2010_2011.eleve (mat, sexe, pere, mere, dnais, lnais, idclasse, en_regle) "
             "VALUES (?, 'M', 'Le père', 'La mère', '2001-02-03', 'Ebolowa', ?, '1')",
             {mat, classe});
        year("INSERT INTO bd_2010_2011.photos (matricule) VALUES (?)", {mat});
        if (moyenne >= 0)
            year("INSERT INTO bd_2010_2011.decision (mat, moyenne, decision) VALUES (?, ?, ?)",
                 {mat, moyenne, decision});
    }

    void TearDown() override
    {
        form.reset();
        StudentFixture::TearDown();
    }

    void open()
    {
        form = std::make_unique<TFormAjouterAncienEleve>(session, TestServer::instance().settings(YearDatabase));
        ASSERT_TRUE(form->Prepare());
    }

    void choose(QComboBox* list, const QString& text)
    {
        const int index = list->findText(text, Qt::MatchContains);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    }

    QStringList listed() const
    {
        QStringList mats;
        for (int i = 0; i < form->DBGrid1->result().size(); ++i)
            mats.append(form->DBGrid1->result().text(i, "mat"));
        return mats;
    }

    void select(const QStringList& mats)
    {
        form->DBGrid1->clearSelection();
        for (int i = 0; i < form->DBGrid1->rowCount(); ++i)
            if (mats.contains(form->DBGrid1->result().text(i, "mat")))
                form->DBGrid1->selectionModel()->select(form->DBGrid1->model()->index(i, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    void newClass(const QString& niveau, const QString& classe)
    {
        choose(form->ComboBoxNouveauNiveau, niveau);
        choose(form->ComboBoxNouvelleClasse, classe);
    }

    QByteArray photo = bitmapBytes(Qt::blue);
    QList<int> fee5E;
    std::unique_ptr<TFormAjouterAncienEleve> form;
};

TEST_F(AjouterAncienEleveTest, PromotedStudentIsReEnrolledAndANamesakeSetAside)
{
    open();
    EXPECT_EQ(form->ComboBoxAncienneAnneeScoalire->currentText(), "2010/2011");
    EXPECT_EQ(form->Anciene_BD, Former);
    EXPECT_EQ(listed(), QStringList({"11A001", "11A003"})); // promoted, >= 9, in 6A; ETOA is enrolled already
    select({"11A001", "11A003"});
    newClass("Cinquième", "Cinquième A");
    answers = {MessageAnswer::No}; // CHOUPO's namesake question
    form->BitBtn1->click();

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Il esiste un ou plusieurs élèves ayant le même nom :\r\n"
                                "12A003 - CHOUPO Eric classe de 6A\r\n\r\n"
                                "Voulez-vous quand même enregistrer cet élève?");
    const SqlResult personne = year("SELECT mat, nom, pnom, nat, tel, adr, typ FROM personne WHERE mat LIKE '11A00%' "
                                    "AND mat <> '11A004'");
    ASSERT_EQ(personne.size(), 1);
    EXPECT_EQ(personne.text("nom"), "ANGO");
    EXPECT_EQ(personne.text("tel"), "699000000");
    EXPECT_EQ(personne.text("adr"), "Yaoundé");
    EXPECT_EQ(year("SELECT photo FROM photos WHERE matricule = '11A001'").value("photo").toByteArray(), photo);
    const SqlResult eleve = year("SELECT * FROM eleve WHERE mat = '11A001'");
    EXPECT_EQ(eleve.text("idclasse"), "5A");
    EXPECT_EQ(eleve.text("redoublant"), "0");
    EXPECT_EQ(eleve.text("en_regle"), "0");
    EXPECT_EQ(eleve.text("enregistre_par"), "secretaire");
    EXPECT_EQ(eleve.value("dnais").toDate(), QDate(2001, 2, 3));
    EXPECT_EQ(eleve.text("pere"), "Le père");
    EXPECT_EQ(eleve.text("exclu"), "0");
    EXPECT_EQ(effectif("5A"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = '11A001'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = '11A003'"), 0);
    EXPECT_EQ(year("SELECT libelle FROM journal").text("libelle"),
              "Ajout de l'élève (Ancien Elève) : 11A001 - ANGO Paul\r\n en classe de 5A");
    EXPECT_EQ(listed(), QStringList{"11A003"}); // the enrolled one has left the list
}

// The target follows the student chosen: the level his decision gives him
// in his own section (the next for a promoted student, his own for one
// repeating) and its first class, whatever the student chosen before.
TEST_F(AjouterAncienEleveTest, TheTargetIsTheLevelTheChosenStudentsDecisionGivesInHisOwnSection)
{
    // An English-speaking section in both years, listed before the French one.
    for (const QString& base : {Former, YearDatabase}) {
        year("INSERT INTO " + base + ".section (id, code, libelle, id_langue) VALUES (50, 'EN', 'Anglophone', 1)");
        year("INSERT INTO " + base + ".niveau (code, nom, ordre, id_section) VALUES ('F1', 'Form One', 1, 50), "
             "('F2', 'Form Two', 2, 50)");
    }
    year("INSERT INTO bd_2010_2011.classe (code, lib, niv, id_langue) VALUES ('F1A', 'Form One A', 'F1', 1)");
    year("INSERT INTO classe (code, lib, niv, id_langue, effectif) VALUES ('F1A', 'Form One A', 'F1', 1, 0), "
         "('F2A', 'Form Two A', 'F2', 1, 0)");
    formerStudent("11B001", "NJI", "Paul", "F1A", "Promu(e)", 13);
    // A level the working year lacks.
    year("INSERT INTO bd_2010_2011.niveau (code, nom, ordre, id_section) VALUES ('F9', 'Form Nine', 9, 50)");
    year("INSERT INTO bd_2010_2011.classe (code, lib, niv, id_langue) VALUES ('F9A', 'Form Nine A', 'F9', 1)");
    formerStudent("11B009", "TCHOUA", "Eric", "F9A", "Promu(e)", 12);
    open();
    const struct {
        const char* section;
        const char* level;
        const char* mat;
        const char* target; // level and class proposed
    } cases[] = {{"Francophone", "Sixième", "11A001", "5E 5A"}, {"Francophone", "Sixième", "11A002", "6E 6A"},
                 {"Anglophone", "Form One", "11B001", "F2 F2A"}, {"Francophone", "Sixième", "11A003", "5E 5A"}};
    choose(form->ComboBoxDecision, "Aucune décision");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mat);
        choose(form->ComboBoxAncienneSection, c.section);
        choose(form->ComboBoxAncienNiveau, c.level);
        select({c.mat});
        const auto niveau = Entity::CurrentObject<TCNiveau>(form->ComboBoxNouveauNiveau);
        const auto classe = Entity::CurrentObject<TCClasse>(form->ComboBoxNouvelleClasse);
        ASSERT_TRUE(niveau && classe);
        EXPECT_EQ(niveau->GetCode() + " " + classe->GetCode(), c.target);
        EXPECT_EQ(form->ComboBoxNouvelleSection->currentText(), c.section);
    }
    // Enrolled where he was proposed.
    select({"11A001"});
    form->BitBtn1->click();
    EXPECT_EQ(year("SELECT idclasse FROM eleve WHERE mat = '11A001'").text("idclasse"), "5A");

    // A student whose level the working year lacks gets no target, not the
    // one proposed for the student chosen before: the save asks for one.
    choose(form->ComboBoxAncienneSection, "Anglophone");
    // The former level is none of this year's: found by his name alone.
    form->ComboBoxAncienNiveau->setCurrentIndex(-1);
    form->ComboBoxAncienneClasse->setCurrentIndex(-1);
    form->EditNomOuMatricule->setText("TCHOUA");
    select({"11B009"});
    EXPECT_EQ(Entity::CurrentObject<TCClasse>(form->ComboBoxNouvelleClasse), nullptr);
    form->BitBtn1->click();
    ASSERT_FALSE(messageTexts().isEmpty());
    EXPECT_TRUE(messageTexts().last().contains("Vous devez sélectionner la nouvelle classe"))
        << messageTexts().last().toStdString();
    EXPECT_TRUE(year("SELECT mat FROM eleve WHERE mat = '11B009'").isEmpty());
}

// A former year whose marks were never entered holds no average above 0 and
// no decision: every decision filter would empty the list, so it opens on
// every former student instead.
TEST_F(AjouterAncienEleveTest, AFormerYearWithoutMarksOpensOnEveryFormerStudent)
{
    for (const char* unmarked : {"UPDATE bd_2010_2011.decision SET moyenne = 0, decision = ''",
                                 "UPDATE bd_2010_2011.decision SET moyenne = NULL, decision = NULL"}) {
        SCOPED_TRACE(unmarked);
        year(unmarked);
        open();
        EXPECT_EQ(form->ComboBoxDecision->currentText(), "Aucune décision");
        EXPECT_EQ(listed(), QStringList({"11A001", "11A002", "11A003"}));
    }
}

TEST_F(AjouterAncienEleveTest, RepeaterFlagFollowsTheLevelOrder)
{
    open();
    choose(form->ComboBoxDecision, "Redouble");
    choose(form->ComboBoxOperateurMoyenne, "<");
    EXPECT_EQ(listed(), QStringList{"11A002"});
    select({"11A002"});
    newClass("Sixième", "Sixième B");
    form->BitBtn1->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(year("SELECT redoublant FROM eleve WHERE mat = '11A002'").text("redoublant"), "1");
    // No fee on 6E: he owes nothing.
    EXPECT_EQ(year("SELECT en_regle FROM eleve WHERE mat = '11A002'").text("en_regle"), "1");
    EXPECT_EQ(effectif("6B"), 1);
}

TEST_F(AjouterAncienEleveTest, FiltersOnDecisionAverageNameAndLevel)
{
    open();
    struct Case {
        QString decision;
        QString op;
        double moyenne;
        QStringList expected;
    };
    const QList<Case> cases{
        {"Promu(e)", ">=", 12, {"11A001"}},
        {"Promu(e)", "<", 12, {"11A003"}},
        {"Redouble", ">=", 0, {"11A002"}},
        {"Aucune décision", "=", 20, {"11A001", "11A002", "11A003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decision.toStdString());
        choose(form->ComboBoxDecision, c.decision);
        choose(form->ComboBoxOperateurMoyenne, c.op);
        form->JvValidateEditMoyenne->setValue(c.moyenne);
        EXPECT_EQ(listed(), c.expected);
    }
    form->EditNomOuMatricule->setText("KOK");
    EXPECT_EQ(listed(), QStringList{"11A002"});
    choose(form->ComboBoxCritereDeRecherche, "Matricule");
    form->EditNomOuMatricule->setText("11A00%");
    EXPECT_TRUE(listed().isEmpty()); // a typed wildcard matches only itself
    form->EditNomOuMatricule->clear();
    // A student without a decision row shows with "Aucune décision" only.
    choose(form->ComboBoxAncienNiveau, "Cinquième");
    EXPECT_EQ(listed(), QStringList{"11A005"});
    choose(form->ComboBoxDecision, "Promu(e)");
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(AjouterAncienEleveTest, LowerLevelAsksAndAFailureKeepsNothingOfTheBatch)
{
    // BIKOK's matricule already names a person of the working year.
    year("INSERT INTO personne (mat, nom) VALUES ('11A002', 'AUTRE')");
    open();
    choose(form->ComboBoxDecision, "Aucune décision");
    select({"11A001", "11A002"});
    newClass("Cinquième", "Cinquième A");
    form->BitBtn1->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat IN ('11A001', '11A002')"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE mat = '11A001'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM photos WHERE matricule = '11A001'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
    EXPECT_EQ(effectif("5A"), 0);
    EXPECT_TRUE(messageTexts().last().startsWith("Une erreur est survenue. Opération annulée.\r\n"));
    EXPECT_FALSE(dataModule->InTransaction());

    // From 5E into 6E: a lower level, and the user stops there.
    messages.clear();
    choose(form->ComboBoxAncienNiveau, "Cinquième");
    select({"11A005"});
    newClass("Sixième", "Sixième A");
    answers = {MessageAnswer::No};
    form->BitBtn1->click();
    EXPECT_EQ(messageTexts(), QStringList{"Vous avez sélectionné un classe qui est d'un niveau inférieure à celui de "
                                          "l'ancienne classe.\r\nVoulez-vous continuer?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat = '11A005'"), 0);
}

TEST_F(AjouterAncienEleveTest, AFormerStudentEnrolledFromAnotherDeskMeanwhileIsSaidSoAndLeftAsHeIs)
{
    open();
    choose(form->ComboBoxDecision, "Aucune décision");
    select({"11A001"});
    newClass("Cinquième", "Cinquième A");
    // The fixture's own connection plays the other workstation enrolling him.
    year("INSERT INTO personne (mat, nom) SELECT mat, nom FROM bd_2010_2011.personne WHERE mat = '11A001'");
    year("INSERT INTO eleve (mat, idclasse) VALUES ('11A001', '5A')");
    form->BitBtn1->click();
    ASSERT_FALSE(messageTexts().isEmpty());
    EXPECT_TRUE(messageTexts().last().endsWith("a déjà été inscrit cette année depuis un autre poste."))
        << messageTexts().join(" / ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat = '11A001'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve"), 0);
}

// A former student whose stored name would not show as typed (an invisible
// character, a direction override, an accent alone) is refused as every named
// record is, the message naming him and the character; the school corrects
// his name under the list and enrols him under the corrected one.
TEST_F(AjouterAncienEleveTest, AStoredNameTheNamesRuleRefusesIsToldThenCorrectedBeforeTheEnrolment)
{
    const struct {
        QString stored;
        const char* code;
    } cases[] = {
        {QStringLiteral("NGONO") + QChar(0x200B), "U+200B"},
        {QString(QChar(0x0301)), "U+0301"},
        {QStringLiteral("NG") + QChar(0x202E) + QStringLiteral("ONO"), "U+202E"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString mat = QStringLiteral("11A10%1").arg(++n);
        formerStudent(mat, c.stored, "Marie", "6A", "Promu(e)", 15);
        messages.clear();
        open();
        select({mat});
        EXPECT_EQ(form->EditNom->text(), c.stored);
        newClass("Cinquième", "Cinquième A");
        form->BitBtn1->click();
        ASSERT_EQ(messages.size(), 1) << messageTexts().join(" / ").toStdString();
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages[0].text.startsWith("L'élève " + mat + " ne peut pas être inscrit"))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains(QString::fromLatin1(c.code))) << messages[0].text.toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE mat = '" + mat + "'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat = '" + mat + "'"), 0);

        messages.clear();
        form->EditNom->setText("NGONO");
        form->BitBtn1->click();
        EXPECT_EQ(year("SELECT nom FROM personne WHERE mat = ?", {mat}).text("nom"), "NGONO")
            << messageTexts().join(" / ").toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat = '" + mat + "'"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM journal WHERE libelle LIKE '%" + mat + " - NGONO Marie%'"), 1);
        EXPECT_FALSE(listed().contains(mat));
        form.reset();
    }
}

// The enrolment refuses a name the rule refuses, whatever form calls it.
TEST_F(AjouterAncienEleveTest, AnEnrolmentGivenANameTheRuleRefusesStoresNothing)
{
    AjoutAncienEleve::Ancien eleve;
    eleve.mat = "11A001";
    eleve.nom = QStringLiteral("ANGO") + QChar(0x2060);
    eleve.pnom = "Paul";
    try {
        AjoutAncienEleve::Inscrire({eleve}, Former, "5A", 2, 1, session.Login);
        ADD_FAILURE() << "enrolled";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains("U+2060")) << error.message().toStdString();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE mat = '11A001'"), 0);
    EXPECT_FALSE(dataModule->InTransaction());
}

// Another desk enrols a new "ANGO Paul" in 6B at the instant this one
// re-enrols the former ANGO Paul: this one waits for the other's end under
// the name's lock, then refuses, naming the student stored meanwhile, and
// enrols nobody; tried again, the user is asked about him.
TEST_F(AjouterAncienEleveTest, ANamesakeEnrolledAtAnotherDeskAtTheSameInstantRefusesTheEnrolmentNamingHim)
{
    open();
    select({"11A001"});
    newClass("Cinquième", "Cinquième A");
    {
        const auto otherDesk = namesakeEnrolledAtAnotherDesk("AUTRE-01", "ANGO", "Paul", "6B");
        form->BitBtn1->click();
    }
    ASSERT_EQ(messages.size(), 1) << messageTexts().join(" / ").toStdString();
    EXPECT_TRUE(messages[0].text.contains("AUTRE-01 - ANGO Paul classe de 6B")) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("Rien n'a été enregistré")) << messages[0].text.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE nom = 'ANGO'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);

    messages.clear();
    answers = {MessageAnswer::No};
    select({"11A001"});
    form->BitBtn1->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("AUTRE-01 - ANGO Paul classe de 6B")) << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE nom = 'ANGO'"), 1);
}

// The COMMIT reached the server and its reply was lost: the enrolment is
// stored, and the user is told so and sees the list without the student.
TEST_F(AjouterAncienEleveTest, AnEnrolmentWhoseCommitReplyIsLostIsToldDone)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    open();
    select({"11A001"});
    newClass("Cinquième", "Cinquième A");
    relay->cutAfterCommit();
    form->BitBtn1->click();
    EXPECT_TRUE(relay->hasCut());
    EXPECT_EQ(messageTexts(),
              QStringList{LostReplyOutcome::RecordedDespiteLostReply(AjoutAncienEleve::Inscrits("1", "5A"))});
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat = '11A001'"), 1);
    EXPECT_EQ(listed(), QStringList{"11A003"});
}

// The server out of reach after the lost reply: the user is told the
// enrolment may be stored and where to look, never "annulée". Enrolled again,
// the same students are recognised: each enrolled once, his fees given once,
// no other desk blamed.
TEST_F(AjouterAncienEleveTest, AnEnrolmentTriedAgainAfterItsReplyWasLostEnrolsNobodyTwice)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    open();
    select({"11A001"});
    newClass("Cinquième", "Cinquième A");
    relay->cutAfterCommit(MariaDbRelay::AfterCut::RefuseConnections);
    form->BitBtn1->click();
    ASSERT_EQ(messages.size(), 1);
    const QString told = messages[0].text;
    EXPECT_TRUE(told.contains("a peut-être été enregistrée")) << told.toStdString();
    EXPECT_TRUE(told.contains("la liste de la classe 5A")) << told.toStdString();
    EXPECT_FALSE(told.contains("annulée")) << told.toStdString();

    relay->acceptConnections();
    messages.clear();
    form->BitBtn1->click();
    EXPECT_EQ(messageTexts(), QStringList{LostReplyOutcome::RecordedBefore(AjoutAncienEleve::Inscrits("1", "5A"))});
    EXPECT_EQ(count("SELECT COUNT(*) FROM eleve WHERE mat = '11A001'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve WHERE mat_eleve = '11A001'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 1);
    EXPECT_EQ(effectif("5A"), 1);
    EXPECT_EQ(listed(), QStringList{"11A003"});
}

TEST_F(AjouterAncienEleveTest, AClassDeletedAtAnotherDeskOnceChosenKeepsNothing)
{
    open();
    choose(form->ComboBoxDecision, "Aucune décision");
    select({"11A001"});
    newClass("Cinquième", "Cinquième A");
    // The fixture's own connection plays the workstation deleting the class.
    year("DELETE FROM classe WHERE code = '5A'");
    form->BitBtn1->click();
    ASSERT_FALSE(messageTexts().isEmpty());
    EXPECT_TRUE(messageTexts().last().endsWith(SchoolRecord::Class("5A").goneMessage))
        << messageTexts().join(" / ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM personne WHERE mat = '11A001'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
}

TEST_F(AjouterAncienEleveTest, TheFormerYearIsReadOnlyAndNamedOnlyFromTheCentralList)
{
    EXPECT_EQ(AjoutAncienEleve::BaseAnterieure("2010/2011"), Former);
    EXPECT_TRUE(AjoutAncienEleve::BaseAnterieure("2009/2010").isEmpty());
    EXPECT_TRUE(AjoutAncienEleve::BaseAnterieure("2010/2011` x").isEmpty());
    const QString connexion = "lecture-ancienne-annee";
    AjoutAncienEleve::Connecter(connexion, TestServer::instance().settings(YearDatabase), Former);
    EXPECT_EQ(SqlRunner(connexion).run("SELECT COUNT(*) AS n FROM eleve").value("n").toInt(), 5);
    EXPECT_THROW(SqlRunner(connexion).run("DELETE FROM decision"), AppError);
    AjoutAncienEleve::Deconnecter(connexion);
    EXPECT_EQ(count("SELECT COUNT(*) FROM bd_2010_2011.decision"), 4);
}

TEST_F(AjouterAncienEleveTest, WithoutAFormerYearNothingOpens)
{
    central("DELETE FROM annee_scolaire WHERE code = '2010/2011'");
    TFormAjouterAncienEleve lone(session, TestServer::instance().settings(YearDatabase));
    EXPECT_FALSE(lone.Prepare());
    EXPECT_EQ(messageTexts(), QStringList{"Aucune ancienne année scolaire.\r\n"
                                          "Vous êtes à votre première année avec le projet ORVANE"});
}

} // namespace
