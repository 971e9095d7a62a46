#pragma once

#include "students/exams/CandidateListOptions.h"
#include "students/record/StudentSession.h"

#include <QDialog>

#include <memory>

class QPushButton;

// Prints every candidate of an exam and series in the BAC/Probatoire layout,
// with the line limit and the statistics the user chooses.
class TClasseSerie : public QDialog, public CandidateListOptions {
    Q_OBJECT
public:
    TClasseSerie(const StudentSession& session, QWidget* parent = nullptr);

    // The dialog as the main menu prepares it; null after telling the user that
    // no exam, or no series of the first exam, is registered.
    static std::unique_ptr<TClasseSerie> Create(QWidget* owner, const StudentSession& session);

    QPushButton* Button1; // "&Imprimer"

    // Reloads the exam's series; an exam without series closes the dialog after telling why.
    void ComboBoxExamenChange();
    void Button1Click();

private:
    StudentSession m_session;
};
