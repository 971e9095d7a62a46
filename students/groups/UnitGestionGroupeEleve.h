#pragma once

#include "students/record/StudentSession.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TResultGrid;

// The student groups with the members of the selected one: creates, renames
// and deletes groups, adds members (through the enrolled-student picker) and
// removes them. Members change only in the active year, for a user holding
// ELEVE_MODIFICATION, while nobody in the group has paid anything: each
// action checks this itself, the buttons only show it.
class TFormGestionGroupeEleve : public QDialog {
    Q_OBJECT
public:
    TFormGestionGroupeEleve(const StudentSession& session, QWidget* parent = nullptr);

    // The form as the main menu opens it: every group, the buttons enabled by
    // the user's rights and the year.
    void Prepare();

    QLineEdit* Edit1;
    TResultGrid* DBGrid1;
    TResultGrid* DBGrid2;
    QPushButton* BitBtnNouveauGroupe;
    QPushButton* BitBtnModifierGroupe;
    QPushButton* BitBtn1;
    QPushButton* BitBtnAjouterEleveGroupe;
    QPushButton* BitBtnRetirerEleveGroupe;
    QPushButton* BitBtn5;
    // Why buttons are greyed, when some are: a former year, a right the user
    // lacks, a group whose students have paid (hidden when none is).
    QLabel* LabelBoutonsGrises;

    void RafraichirtabGroupeEleve();
    void RafraichirtabMembreGroupe();
    void UpdateStudentsButtonStatus();
    void BitBtnNouveauGroupeClick();
    void BitBtnModifierGroupeClick();
    void BitBtnAjouterEleveGroupeClick();
    void BitBtnRetirerEleveGroupeClick();
    void BitBtn1Click();

private:
    bool peutCreer() const;
    bool peutModifier() const;
    // Whether the current group's members may change now (read from the database).
    bool membresModifiables() const;
    // What LabelBoutonsGrises says: why a button is greyed (empty when none is).
    QString whyGreyed() const;
    void refuse(const QString& message);
    int currentGroupId() const;
    QString currentGroupName() const;

    StudentSession m_session;
};
