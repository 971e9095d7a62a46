#pragma once

#include "data/UserSession.h"
#include "fees/payments/reports/BilanVersement.h"
#include "fees/payments/reports/ClassLevelCriterion.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class SqlResult;

// The criteria of the detailed payment balance: the whole school, a class or
// a level; the fees; which students; a title of one's own; printed,
// previewed or exported to a workbook. The dialog stays open after each run.
class TFormBilanVersement : public QDialog {
    Q_OBJECT
public:
    TFormBilanVersement(const UserSession& session, QWidget* parent = nullptr);

    ClassLevelCriterion Critere;
    QListWidget* CheckListBoxFrais;
    QCheckBox* CheckAllCheckBox;
    QCheckBox* CheckBoxInsolvable;
    QCheckBox* EnRegleCheckBox;
    QCheckBox* CheckBoxLimitation;
    QCheckBox* CheckBoxReduction;
    QCheckBox* CheckBoxIgnorerEleveSuspendus;
    QCheckBox* CheckBoxHideFinancialData;
    QCheckBox* CheckBoxSaisiTitre;
    QPlainTextEdit* Memo1;
    QCheckBox* CheckBoxExportToExcel;
    QCheckBox* CheckBoxApercuAvantImpression;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The opener's preparation: classes, levels, fees, "Tout", the caption.
    void Prepare();
    void RefreshListBox();
    void BitBtn1Click();
    BilanCriteria Criteria() const;

private:
    void buildWidgets();
    void connectEvents();
    QString title(const BilanCriteria& criteria) const;
    void exportToExcel(const SqlResult& rows, const QString& title);

    UserSession m_session;
};
