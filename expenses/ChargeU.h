#pragma once

#include "data/UserSession.h"
#include "data/RecordAsRead.h"
#include "forms/EditedFields.h"
#include "forms/TypedWorkSave.h"
#include "forms/ListEditForm.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TFeeSetupGrid;

// The charges, each in its category and regular or occasional; the entry
// panel under the list creates and modifies them, and "...." adds a category
// without leaving the form.
class TCharge : public TListEditForm {
    Q_OBJECT
public:
    static constexpr int ListHeight = 422;
    static constexpr int EditHeight = 562;

    TCharge(const UserSession& session, QWidget* parent = nullptr);

    // The form as the main menu opens it: the categories loaded, the list by
    // charge label, the commands that write enabled for who may write expenses.
    void Prepare();

    QString& trich = Trich;
    QString& trisens = Trisens;
    int acte = 0; // 0 new charge, 1 modification
    void rafraichtab() { Rafraichirtab(); }
    void Rafraichirtab() override;

    QWidget* Panel1;
    QLineEdit* RechercheEdit;
    QWidget* Panel2;
    TFeeSetupGrid* DBGrid1;
    QPushButton* BitBtn1; // Nouvelle
    QPushButton* BitBtn2; // Modifier
    QPushButton* BitBtn3; // Supprimer
    QPushButton* BitBtn4; // Fermer
    QWidget* Panel3;
    QLineEdit* ChargeEdit;
    QComboBox* CategorieComboBox;
    QPushButton* BitBtn8; // "....": a new category
    QCheckBox* ReguliereCheckBox;
    QPushButton* BitBtn5; // Enregistrer / Valider
    QPushButton* BitBtn6; // Annuler
    QPushButton* BitBtn7; // Fermer the panel

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();

private:
    void buildWidgets();
    void resetEntry();
    int selectedCategoryId() const;
    // The charge as read; showStored reads it again first.
    void showRead();
    void showStored(int id);
    // Whether the charge is stored.
    bool save();
    // Empties the panel for the next charge, or leaves it after a change.
    void showSaved();

    UserSession m_session;
    std::optional<RecordAsRead> m_lue; // the charge being modified, as read
    EditedFields m_fields;
    TypedWorkSave m_save;  // the charge typed, until it is stored
};
