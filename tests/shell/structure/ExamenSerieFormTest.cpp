/*
 * Tests the exam and series lists and their edit dialogs. Each list button opens a modal dialog,
 * and the fixture hands it to the callback registered through onNextForm. So every test registers
 * the dialog's actions before pressing the button that shows it. Adding a series inside the exam
 * dialog opens the series list in its picking mode, which pickNext drives by double-clicking a
 * named row. Results are read back from the examens, examens_series and series tables.
 */
#include "platform/ui/ResultGrid.h"
#include "shell/structure/StructureFixture.h"
#include "shell/structure/UniteEditExamen.h"
#include "shell/structure/UniteEditSerie.h"
#include "shell/structure/UniteExamen.h"
#include "shell/structure/UniteSerie.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

class ExamenSerieFormTest : public StructureFixture {
protected:
    // The series list opened by "Insérer" double-clicks the series of that name.
    void pickNext(const QString& nom)
    {
        // Register this just before BitBtn3, since that click shows the series list. Origine 1 is
        // the mode in which a double-click hands the chosen row back to the exam dialog.
        onNextForm([nom](QDialog& form) {
            auto& list = dynamic_cast<TFormSerie&>(form);
            EXPECT_EQ(list.Origine, 1);
            ASSERT_TRUE(list.DBGrid1->locate("nom", nom));
            list.DBGrid1DblClick();
        });
    }

    // Reads the names of an exam's linked series straight from the join table, sorted by name,
    // without going through any form.
    QStringList seriesOf(int exam)
    {
        QStringList names;
        for (const QVariant& nom :
             year("SELECT S.nom FROM examens_series ES JOIN series S ON S.num = ES.num_serie "
                  "WHERE ES.num_examen = ? ORDER BY S.nom",
                  {exam})
                 .column("nom"))
            names << nom.toString();
        return names;
    }
};

TEST_F(ExamenSerieFormTest, AnExamIsSavedWithTheSeriesPickedForIt)
{
    addSerie("A");
    addSerie("C");
    TFormExamen list(session);
    onNextForm([this](QDialog& form) {
        auto& dialog = dynamic_cast<TFormEditExamen&>(form);
        dialog.Edit1->setText("BAC");
        dialog.BitBtn1Click();
        // A save without series is refused.
        EXPECT_EQ(lastMessage(), "Aucune série sélectionnée.");
        pickNext("A");
        dialog.BitBtn3Click();
        pickNext("C");
        dialog.BitBtn3Click();
        // A second pick of A adds nothing, so the list keeps two entries.
        pickNext("A");
        dialog.BitBtn3Click();
        EXPECT_EQ(dialog.ListBox1->count(), 2) << "a series picked twice is listed once";
        // A successful save empties the name and the series list, so another exam can be typed in
        // the same dialog.
        dialog.BitBtn1Click();
        EXPECT_TRUE(dialog.Edit1->text().isEmpty()) << "the dialog is ready for the next exam";
        EXPECT_EQ(dialog.ListBox1->count(), 0);
    });
    list.BitBtn1Click();
    const int exam = year("SELECT num FROM examens WHERE nom = 'BAC'").value("num").toInt();
    EXPECT_EQ(seriesOf(exam), QStringList({"A", "C"}));
    EXPECT_EQ(list.DBGrid1->rowCount(), 1);
    // Exams are not journalled, unlike banks.
    EXPECT_TRUE(journalRows().isEmpty());
}

TEST_F(ExamenSerieFormTest, ModifyingAnExamReplacesItsSeriesAndRefusesAnothersName)
{
    const int a = addSerie("A");
    const int c = addSerie("C");
    addSerie("D");
    const int bac = addExamen("BAC", {a, c});
    addExamen("BEPC", {a});
    TFormExamen list(session);
    list.DBGrid1->locate("num", bac);
    onNextForm([this](QDialog& form) {
        auto& dialog = dynamic_cast<TFormEditExamen&>(form);
        EXPECT_EQ(dialog.ListBox1->count(), 2);
        // Names are compared ignoring spaces, so "B E P C" clashes with BEPC. The later change of
        // the exam's own name to lower case is accepted.
        dialog.Edit1->setText("B E P C");
        dialog.BitBtn1Click();
        EXPECT_EQ(lastMessage(), "Il existe un autre examen avec ce nom.");
        dialog.Edit1->setText("bac");
        // Removes row 0, which is A, then adds D. The saved links become C and D, so a change
        // replaces the whole set of series.
        dialog.ListBox1->setCurrentRow(0);
        dialog.BitBtn4Click();
        pickNext("D");
        dialog.BitBtn3Click();
        dialog.BitBtn1Click();
    });
    list.BitBtn2Click();
    EXPECT_EQ(year("SELECT nom FROM examens WHERE num = ?", {bac}).text("nom"), "bac");
    EXPECT_EQ(seriesOf(bac), QStringList({"C", "D"}));
}

TEST_F(ExamenSerieFormTest, AFailedSeriesLinkLeavesTheExamUnwritten)
{
    addSerie("A");
    TFormExamen list(session);
    onNextForm([this](QDialog& form) {
        auto& dialog = dynamic_cast<TFormEditExamen&>(form);
        dialog.Edit1->setText("BAC");
        // "SERIE DISPARUE" matches no series row, so its link fails. The exam row and the link to
        // A are rolled back with it, and no transaction is left open.
        dialog.ListBox1->addItems({"A", "SERIE DISPARUE"});
        dialog.BitBtn1Click();
    });
    list.BitBtn1Click();
    EXPECT_TRUE(lastMessage().startsWith("Une erreur est survenue. Opération annulée.\r")) << lastMessage().toStdString();
    EXPECT_EQ(count("examens"), 0);
    EXPECT_EQ(count("examens_series"), 0);
    EXPECT_FALSE(dataModule->InTransaction());
}

TEST_F(ExamenSerieFormTest, AnExamEndingALevelStaysAndADeletedOneTakesItsLinks)
{
    const int a = addSerie("A");
    const int bepc = addExamen("BEPC", {a});
    const int bac = addExamen("BAC", {a});
    addNiveau("3E", "Troisième", 4, addSection("GEN", "Général", addLangue("FR", "Français")), bepc);
    TFormExamen list(session);

    list.DBGrid1->locate("num", bepc);
    // BEPC ends level 3E, so its delete is refused. BAC is deleted along with its examens_series
    // row.
    list.BitBtn4Click();
    EXPECT_EQ(lastMessage(), "Impossible de supprimer cet examen.\rIl existe des niveaux liés à cet examen");
    list.DBGrid1->locate("num", bac);
    list.BitBtn4Click();
    EXPECT_EQ(year("SELECT num FROM examens").column("num"), QVariantList({bepc}));
    EXPECT_EQ(year("SELECT num_examen FROM examens_series").column("num_examen"), QVariantList({bepc}));
}

TEST_F(ExamenSerieFormTest, SeriesAreNamedOnceAndStayWhileAnExamOffersThem)
{
    const int offered = addSerie("A");
    addExamen("BAC", {offered});
    // Opened directly rather than from the exam dialog. Its double-click therefore picks nothing,
    // as checked at the end.
    TFormSerie list(0, true, session.Login, nullptr);
    onNextForm([](QDialog& form) {
        auto& dialog = dynamic_cast<TEditSerieEditSerie&>(form);
        // "a" clashes with A regardless of case and is refused. C and D are both added from the
        // same dialog.
        for (const char* nom : {"C", "a", "D"}) {
            dialog.Edit1->setText(nom);
            dialog.BitBtn1Click();
        }
    });
    list.BitBtn1Click();
    EXPECT_EQ(messageTexts(), QStringList({"Il existe une série avec ce nom."}));
    EXPECT_EQ(list.DBGrid1->result().column("nom"), QVariantList({"A", "C", "D"}));

    list.DBGrid1->locate("nom", "C");
    onNextForm([](QDialog& form) {
        auto& dialog = dynamic_cast<TEditSerieEditSerie&>(form);
        dialog.Edit1->setText("D");
        dialog.BitBtn1Click();
    });
    list.BitBtn2Click();
    EXPECT_EQ(lastMessage(), "Il existe une autre série avec ce nom.");

    list.DBGrid1->locate("nom", "A");
    list.BitBtn3Click();
    EXPECT_EQ(lastMessage(), "Impossible de supprimer cette série.\rIl existe des examens liés à cette série");
    // D is offered by no exam and is deleted. A stays because BAC offers it.
    list.DBGrid1->locate("nom", "D");
    list.BitBtn3Click();
    EXPECT_EQ(list.DBGrid1->result().column("nom"), QVariantList({"A", "C"}));

    // Opened from the menu, a double-click picks nothing.
    list.DBGrid1DblClick();
    // Only the two dialogs shown by BitBtn1 and BitBtn2 were counted, so the double-click opened
    // nothing.
    EXPECT_EQ(formsShown(), 2);
}

TEST_F(ExamenSerieFormTest, APastYearDisablesTheWriteButtons)
{
    // With archive editing refused, every write button of both lists starts disabled.
    session.CanEditArchive = false;
    TFormExamen exams(session);
    TFormSerie series(0, session.CanEditArchive, nullptr);
    for (QPushButton* button : {exams.BitBtn1, exams.BitBtn2, exams.BitBtn4, series.BitBtn1, series.BitBtn2,
                                series.BitBtn3})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
}

} // namespace
