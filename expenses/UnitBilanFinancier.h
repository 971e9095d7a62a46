#pragma once

#include "data/UserSession.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QListWidget;
class QPushButton;

// The choices of the periodic financial balance: the period, the fees whose
// payments count and the expense categories whose expenses count. The
// balance shows the school's money, so only who manages expenses may open
// and print it.
class TFormBilanFinancier : public QDialog {
    Q_OBJECT
public:
    TFormBilanFinancier(const UserSession& session, QWidget* parent = nullptr);

    // Whether the session may see the balance (the menu command shows the
    // form only then).
    static bool MayOpen(const UserSession& session);

    // The dialog as the main menu opens it: every fee and category ticked,
    // from this week's Monday to today.
    void Prepare();

    void RefreshListFraisBox();
    void RefreshListCategoryBox();

    QListWidget* CheckListBoxFrais;
    QListWidget* CheckListBoxCategory;
    QCheckBox* CheckBoxCheckAllFees;
    QCheckBox* CheckBoxCheckAllCategory;
    QCheckBox* CheckBoxIgnorerEleveSuspendus;
    QDateEdit* DateTimePickerDebut;
    QDateEdit* DateTimePickerFin;
    QPushButton* BitBtn1; // Imprimer
    QPushButton* BitBtn2; // Annuler

    void BitBtn1Click();

private:
    UserSession m_session;
};
