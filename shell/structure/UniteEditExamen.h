#pragma once

#include "forms/EditedFields.h"
#include "forms/TypedWorkSave.h"
#include "shell/structure/ManageExamen.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Creates exams one after the other, or changes one exam's name and the
// series it offers; series are picked from the series list ("Insérer").
class TFormEditExamen : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditExamen(const QString& login, QWidget* parent = nullptr);

    QPushButton* BitBtn2; // "&Fermer"
    QPushButton* BitBtn1; // "&Enregistrer"
    QLineEdit* Edit1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* BitBtn3; // "Insérer"
    QListWidget* ListBox1;
    QPushButton* BitBtn4; // "Retirer"
    bool Edit = false; // true: modify the exam Id; false: create
    int Id = -1;

    // Opens the exam of that number for a change, as stored now.
    void Charger(int num);
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn4Click();
    // A series picked in the series list, added once.
    void AddSerie(const QString& nom);

protected:
    void done(int result) override;

private:
    QStringList series() const;
    void saveTyped();
    // Empties the dialog for the next exam, or closes it after a modification.
    void showSaved();

    QString m_login;
    ManageExamen m_examens;
    std::optional<RecordAsRead> m_lue;
    EditedFields m_fields;
    TypedWorkSave m_save;  // the exam typed, until it is stored
};
