#pragma once

#include "data/PendingSaveMark.h"
#include "students/record/StudentSession.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StudentImport;
struct StudentImportCount;

// Registers a class list received as a workbook into one class: the user
// picks the file, says whether its rows carry matricules, whether students
// already on file are to be asked about, and the class, then imports. The
// form stays open for the next list.
class TImportEleveFromExcel : public QDialog {
    Q_OBJECT
public:
    explicit TImportEleveFromExcel(const StudentSession& session, QWidget* parent = nullptr);

    // The form as the main menu opens it: no file, the year's classes with
    // the first one chosen, the caption set.
    static std::unique_ptr<TImportEleveFromExcel> Create(QWidget* owner, const StudentSession& session);

    QLabel* Label2;
    QComboBox* ComboBoxMatriculePresent; // "Oui": the layout with matricule
    QLabel* Label3;
    QComboBox* ComboBoxIgnoreBouble; // "Oui": no question about namesakes
    QLabel* Label4;
    QComboBox* ComboBoxClasse;
    QLabel* Label1;
    QLineEdit* EditNomDuFichierAImporter;
    QPushButton* BitBtn3; // "Parcourir"
    QPushButton* BitBtn1; // "Importer"
    QPushButton* BitBtn2; // "Fermer"

    // The file dialog: the chosen path, empty when cancelled. Tests replace it.
    std::function<QString()> OpenDialog1;

    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void buildForm();
    // Reads, checks and writes the list, asking what the user decides on
    // the way; nothing when it stopped before anything was stored (a
    // refused row, a question declined, a cancel), which it has told.
    std::optional<StudentImportCount> importList(StudentImport& import, const QString& work);

    StudentSession m_session;
    PendingSaveMark m_mark;  // the list being imported, until it is stored
};
