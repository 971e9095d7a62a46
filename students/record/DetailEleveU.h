#pragma once

#include "students/record/StudentSession.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct FicheEleve;

// One enrolled student's record, read-only.
class TDetailEleve : public QDialog {
    Q_OBJECT
public:
    TDetailEleve(const StudentSession& session, QWidget* parent = nullptr);

    // The form opened on a student, filled and captioned. Raises AppError when
    // no enrolled student has that matricule.
    static std::unique_ptr<TDetailEleve> Create(QWidget* owner, const StudentSession& session,
                                                const QString& matricule);

    QLineEdit* Edit1;  // matricule
    QLineEdit* Edit2;  // name
    QLineEdit* Edit3;  // first names
    QLineEdit* Edit4;  // born on ... A place
    QLineEdit* Edit5;  // sex
    QLineEdit* Edit6;  // nationality
    QLineEdit* Edit7;  // father
    QLineEdit* Edit8;  // mother
    QLineEdit* Edit9;  // tutor
    QLineEdit* Edit10; // telephone
    QPlainTextEdit* Memo1;
    QLineEdit* Edit11; // class
    QGroupBox* Panel1;
    QLabel* Image1;
    QPushButton* BitBtn1; // "&Fermer"

    void Remplir(const FicheEleve& fiche);
    void BitBtn1Click();

private:
    StudentSession m_session;
};

extern QPointer<TDetailEleve> DetailEleve;
