#pragma once

#include "students/record/StudentSession.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The students' backup lists: the user finds classes by code, label or level,
// may select some, narrows the students by name or matricule if he likes,
// and writes one workbook per class into a folder he chooses. Without a
// selection the first class of the list is written.
class TExportEleve : public QDialog {
    Q_OBJECT
public:
    explicit TExportEleve(const StudentSession& session, QWidget* parent = nullptr);

    // The form as the main menu opens it: the level codes loaded, the
    // criterion "Libellé", the class list still empty.
    static std::unique_ptr<TExportEleve> Create(QWidget* owner, const StudentSession& session);

    QComboBox* ComboBoxCritereDeRecherche; // "Code", "Libellé", "Niveau"
    QLineEdit* Edit1;
    QComboBox* ComboBox1; // level codes
    QTableWidget* DBGridgClasses;
    QComboBox* ComboBoxNomPrenom; // "Noms et Prénoms", "Matricule"
    QComboBox* ComboBoxFiltre;    // "Contient", "Commence par", "Se termine par"
    QLineEdit* EditFiltre;
    QPushButton* ButtonExporter;
    QPushButton* Button2; // "Fermer"

    void RefreshDBGrid();
    void ComboBox1Change();
    void ComboBoxCritereDeRechercheChange();
    void ButtonExporterClick();
    void Button2Click();

private:
    void buildForm();
    // The classes to write: the selected rows in list order, else the first.
    QStringList classesToExport(bool& classesChoisies) const;

    StudentSession m_session;
};
