#pragma once

#include "data/UserSession.h"
#include "data/RecordAsRead.h"
#include "forms/EditedFields.h"
#include "forms/ListEditForm.h"
#include "forms/TypedWorkSave.h"

#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TFeeNumberEdit;
class TFeeSetupGrid;

// The expense categories with their ceilings and what was spent in each; the
// entry panel under the list creates and modifies them.
class Tcategoriechrg : public TListEditForm {
    Q_OBJECT
public:
    static constexpr int ListHeight = 427;
    static constexpr int EditHeight = 567;

    Tcategoriechrg(const UserSession& session, QWidget* parent = nullptr);

    // The form as the main menu opens it: the whole list by label, the
    // commands that write enabled for who may write expenses in this year.
    void Prepare();

    QString& trisens = Trisens;
    void rafraichtab() { Rafraichirtab(); }
    void Rafraichirtab() override;

    QGroupBox* GroupBox1;
    QLineEdit* RechercheEdit;
    QWidget* Panel2;
    TFeeSetupGrid* DBGrid1;
    QPushButton* BitBtn1; // Nouvelle
    QPushButton* BitBtn2; // Modifier
    QPushButton* BitBtn3; // Supprimer
    QPushButton* BitBtn8; // Exporter
    QPushButton* BitBtn4; // Fermer
    QWidget* Panel3;
    QLineEdit* CategorieChargeEdit;
    TFeeNumberEdit* JvValidateEditPlafondDepense;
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
    int selectedId() const;
    // The category as read; showStored reads it again first.
    void showRead();
    void showStored(int id);
    // Whether the category is stored.
    bool save();
    // Empties the panel for the next category, or leaves it after a change.
    void showSaved();

    UserSession m_session;
    bool m_modify = false;
    std::optional<RecordAsRead> m_lue; // the category being modified, as read
    EditedFields m_fields;
    TypedWorkSave m_save;  // the category typed, until it is stored
};
