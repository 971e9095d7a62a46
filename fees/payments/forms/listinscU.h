#pragma once

#include "fees/payments/engine/ListeInscrits.h"
#include "platform/sql/SqlResult.h"
#include "students/record/StudentSession.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class PiecewiseGridModel;
class QPushButton;
class QTableView;
class TCGroupeEleve;

// The enrolled students of the year (not excluded), narrowed by name or
// matricule and by class; a double click or Enter on a row starts the action
// its opener chose through Appel: 1 the student's fees, 2 a school
// certificate, 4 a payment, 5 a fee reduction, 6 his payment list, 7 his entry
// into the group UnGroupeEleve. Appel also narrows the list (only those who
// still owe for 4 and 5, only those in no group for 7). The list is read a
// piece at a time, the first for each search, class or order, the next as
// the grid is scrolled.
class TListInsc : public QDialog {
    Q_OBJECT
public:
    TListInsc(const StudentSession& session, QWidget* parent = nullptr);
    ~TListInsc() override;

    QString Trisens = QStringLiteral("asc"); // direction of the first sort key
    QString Trich = QStringLiteral("nom");   // column of the first sort key
    quint8 Appel = 0;
    int FirstPieceRows = 200;  // rows of the list's first piece
    std::shared_ptr<TCGroupeEleve> UnGroupeEleve; // with Appel 7

    QGroupBox* RadioGroup1;          // "Critère de recherche": 0 "Nom(s)", 1 "Matricule"
    QButtonGroup* RadioGroup1Items;  // its choices, ids 0 and 1
    QLineEdit* EditRecherche;
    QComboBox* ComboBoxClasse;
    QCheckBox* CheckBoxEleveEnRegle;
    QTableView* DBGrid1;
    QPushButton* BitBtn4;

    // The openers' preparation: every class of the year after "Toute les
    // classes", that entry selected.
    void LoadClasses();
    // The list as a command opens it: its action, sorted by name in the given
    // direction, the good-standing box offered or not, every class, the first
    // criterion and an empty search of 40 characters at most; then filled.
    void PrepareForCommand(quint8 appel, const QString& trisens, bool enRegleBox);
    int RadioGroup1ItemIndex() const;
    void SetRadioGroup1ItemIndex(int index);

    void Rafraichirtab();
    void RadioGroup1Click();
    void DBGrid1TitleClick(int column);
    void DBGrid1DblClick();

    // The rows as listed, and the current one (-1: none).
    const SqlResult& Rows() const;
    int CurrentRow() const;
    void SelectRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void refreshFromChange();
    void runAction(const EleveInscrit& eleve);
    void entrerDansLeGroupe(const EleveInscrit& eleve);

    StudentSession m_session;
    PiecewiseGridModel* m_model;
};

extern QPointer<TListInsc> ListInsc;
