#pragma once

#include "data/PendingSaveMark.h"
#include "data/writes/StudentAsListed.h"
#include "students/bulk/SupprimerListeEleves.h"
#include "students/record/StudentSession.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Removes a range of students of one class, with everything that hangs on
// them: the user chooses section, level and class, may narrow the list by
// matricule or name or to those who have paid nothing, selects a range of
// rows and deletes them after a confirmation.
class TFormSupprimerListeEleves : public QDialog {
    Q_OBJECT
public:
    explicit TFormSupprimerListeEleves(const StudentSession& session, QWidget* parent = nullptr);

    // The form as the main menu opens it: the sections, the levels of the
    // first and the classes of the first level loaded, the list shown.
    static std::unique_ptr<TFormSupprimerListeEleves> Create(QWidget* owner, const StudentSession& session);

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxRecherche; // "Matricule", "Noms et prénoms"
    QLineEdit* EditRecherche;
    QTableWidget* StringGridDoublons;
    QCheckBox* CheckBox1; // only the students who have paid nothing
    QPushButton* ButtonImprimer; // "&Supprimer"
    QPushButton* BoutonFermer;

    void RefreshGrid();
    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void ComboBoxClasseChange();
    void ButtonImprimerClick();
    void BoutonFermerClick();

    // The students of the selected rows as listed, in list order.
    QList<StudentAsListed> SelectedStudents() const;

private:
    void buildForm();
    void resetGrid();

    StudentSession m_session;
    PendingSaveMark m_mark;  // the deletion asked, until it is stored
    QList<EleveASupprimer> m_eleves;  // as the grid shows them, row by row
};
