#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"
#include "fees/accounts/MoneyCents.h"

#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class TFeeNumberEdit;

// A reduction on one of a student's fees, for a reason: the form shows the
// part of the fee not yet paid, proposes the reduction the reason gives
// (never above that part), and records what the user confirms.
//
// The opener calls LoadMotifsReduction, sets Matricule, NomPrenom and Classe,
// calls LoadFrais with the student's level, sets the caption and shows it.
// The loaders raise AppError when the database fails.
class TFormReduireFais : public QDialog {
    Q_OBJECT
public:
    TFormReduireFais(const UserSession& session, QWidget* parent = nullptr);

    QString Matricule;
    QString NomPrenom;  // name + " " + first name
    QString Classe;     // class code + " -- " + class label

    QLabel* LabelEleve;
    QComboBox* ComboBoxFrais;
    TFeeNumberEdit* JvValidateEditMontant;
    QComboBox* ComboBoxMotifReduction;
    TFeeNumberEdit* JvValidateEditReduction;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Every reason of the year, the first one selected; false when there is none.
    bool LoadMotifsReduction();
    // The student's valid fees of the level, the first one selected, with
    // its unpaid part and the proposal.
    void LoadFrais(const QString& Code_Niveau);

    void ComboBoxFraisChange();
    void ComboBoxMotifReductionChange();
    void updateMontantReduction();
    void BitBtn1Click();

private:
    void refreshMontant();
    void showMontant(Cents montant);

    UserSession m_session;
    Cents m_nonVerse = 0;  // the unpaid part shown, cap of the reduction
    std::optional<RecordAsRead> m_reductionLue; // his reduction on the fee chosen, as read with it
};
