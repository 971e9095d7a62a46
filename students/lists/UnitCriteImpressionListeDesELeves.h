#pragma once

#include "students/lists/ListeDesEleves.h"
#include "students/record/StudentSession.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class ReportDataSource;
class QComboBox;
class QLabel;
class QPushButton;
class TRadioGroup;

// The criteria of the four student lists (provisional, in good standing,
// insolvent, new students): section, level or class, layout, students
// without a photo only; prints, previews or exports the list to a workbook.
class TFormCriteImpressionListeDesELeves : public QDialog {
    Q_OBJECT
public:
    TFormCriteImpressionListeDesELeves(const StudentSession& session, QWidget* parent = nullptr);

    // The dialog as the main menu prepares it for one of the four lists.
    static std::unique_ptr<TFormCriteImpressionListeDesELeves> Create(QWidget* owner, const StudentSession& session,
                                                                      ListeDesEleves::Document document);

    QLabel* Label4;
    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    TRadioGroup* RadioGroupFormatEtat; // 0 two columns, 1 one column
    QCheckBox* CheckBox1;              // "Prévisualiser"
    QCheckBox* CheckBoxExportToExcel;
    QCheckBox* CheckBoxStudentWithoutPicture;
    QPushButton* BitBtn1; // "&Imprimer"
    QPushButton* BitBtn2; // "&Fermer"

    int DocumentToPrint = ListeDesEleves::Provisoire;
    QString AppName;

    // The choices as criteria of the list.
    ListeDesEleves::Critere Criteres() const;

    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void BitBtn1Click();

private:
    void print(const ReportDataSource& students, const ListeDesEleves::Critere& critere);
    void tellNobodyListed();

    StudentSession m_session;
};
