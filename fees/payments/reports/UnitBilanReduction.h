#pragma once

#include "data/UserSession.h"
#include "fees/payments/reports/BilanReduction.h"
#include "fees/payments/reports/ClassLevelCriterion.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class RadioGroupBox;

// The criteria of the reductions report: detailed (the whole school, a class
// or a level) or summary (not available), suspended and excluded students
// left out or not; previewed or printed.
class TFormBilanReduction : public QDialog {
    Q_OBJECT
public:
    TFormBilanReduction(const UserSession& session, QWidget* parent = nullptr);

    RadioGroupBox* RadioGroupDetailleResume;
    ClassLevelCriterion Critere;
    QCheckBox* CheckBoxApercuAvantImpression;
    QCheckBox* CheckBoxIgnorerEleveSuspendus;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The opener's preparation: classes and levels, "Tout", the caption.
    void Prepare();
    void RadioGroupDetailleResumeClick();
    void BitBtn1Click();
    ReductionCriteria Criteria() const;

private:
    QString title(const ReductionCriteria& criteria) const;

    UserSession m_session;
};
