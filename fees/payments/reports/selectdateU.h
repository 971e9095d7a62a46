#pragma once

#include "data/UserSession.h"
#include "fees/payments/reports/ClassLevelCriterion.h"
#include "fees/payments/reports/JournalVersements.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class SqlResult;
class RadioGroupBox;

// The receipts of a period: the payment journal (Operation 0: every receipt,
// or each receipt's part paid on one fee; by class or level, by cashier; a
// preview or a workbook) or the listing of one bank (Operation 1: with the
// bank deposit references). The dialog stays open after each print.
class TSelectDate : public QDialog {
    Q_OBJECT
public:
    TSelectDate(const UserSession& session, QWidget* parent = nullptr);

    int Operation = 0;

    QDateEdit* DateTimePickerDebutPeriode;
    QDateEdit* DateTimePickerFinPeriode;
    RadioGroupBox* RadioGroupFonctionFrais;  // "Oui" one fee, "Non" all
    QLabel* LabelFraisBanque;
    QComboBox* ComboBoxFraisBanque;
    RadioGroupBox* RadioGroupValide;         // "Oui" cancelled, "Non" valid
    RadioGroupBox* RadioGroupOrdonner;       // by name, by receipt number
    QLabel* LabelUtilisateur;
    QComboBox* ComboBoxUtilisateur;
    ClassLevelCriterion Critere;
    QCheckBox* CheckBoxIgnorerEleveSuspendus;
    QCheckBox* CheckBoxExportToExcel;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn4;

    // The opener's preparation, once Operation is set: lists, choices, the
    // period from this week's Monday to today, the caption.
    void Prepare();
    void RadioGroupCritereClick();
    void LoadFrais();
    void RadioGroupFonctionFraisClick();
    void CheckBoxExportToExcelClick();
    void BitBtn1Click();

    // The choices as they stand.
    JournalCriteria Criteria() const;

private:
    void buildWidgets();
    bool listingBanque() const { return Operation != 0; }
    // The rows, or none after the message that says so.
    bool loadRows(const JournalCriteria& criteria, SqlResult& rows);
    // "Aucun versement ..." as the criteria ask it.
    void tellNothingListed(const JournalCriteria& criteria);
    void printList(const JournalCriteria& criteria);
    void exportJournalToExcel(const JournalCriteria& criteria);

    UserSession m_session;
};
