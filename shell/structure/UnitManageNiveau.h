#pragma once

#include "data/UserSession.h"
#include "data/RecordAsRead.h"
#include "forms/EditedFields.h"
#include "forms/TypedWorkSave.h"
#include "forms/ListEditButtonsForm.h"
#include "shell/structure/ManageNiveau.h"

#include <QString>

#include <optional>

class QComboBox;
class QFrame;
class QLineEdit;
class TResultGrid;

// The levels list (Fichier > Niveau): search by code and name, sort by a
// column title, and below the list the panel that adds levels one after the
// other inside a section, or renames a level or moves it to another section.
class TFormManageNiveau : public TListEditButtonsForm {
    Q_OBJECT
public:
    // Opens as the menu command leaves it: list mode, grid loaded, sections
    // listed with none chosen, write buttons only for who may change levels.
    explicit TFormManageNiveau(const UserSession& session, QWidget* parent = nullptr);

    quint8 Bouton = 0;    // 0 while adding, 1 while modifying
    QString Code;         // code and name of the level being modified
    QString name;
    int ordreCourant = 0; // the order the next added level receives

    QLineEdit* EditRechercheCode;
    QLineEdit* EditRechercheLibelle;
    TResultGrid* DBGrid1;
    QFrame* PanelEdition;
    QLineEdit* EditCode;
    QLineEdit* EditNom;
    QComboBox* ComboBoxSection;
    QLineEdit* EditNiveauPrecedent;

    static constexpr int ListHeight = 415;
    static constexpr int EditHeight = 615;

    void Rafraichirtab() override;
    void EditRechercheCodeChange();
    void ComboBoxSectionChange();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();
    void BitBtnValiderClick();
    void BitBtnAnnulerClick();

private:
    void buildWidgets();
    void LoadNiveauPrecedent();
    int chosenSectionId() const;
    void saveTyped();
    // Whether the level is stored.
    bool addLevel();
    bool modifyLevel();
    // What the form shows once the level is stored.
    void showAdded(const QString& nom);
    void showModified();
    // The level as read (name and section); showStored reads it again first.
    void showRead();
    void showStored();
    // Says why when the level may not be deleted.
    bool deletionAllowed(ManageNiveau::DeleteRefusal refusal);

    UserSession m_session;
    ManageNiveau m_niveaux;
    std::optional<RecordAsRead> m_lue; // the level being modified, as read
    EditedFields m_fields;
    TypedWorkSave m_save;  // the level typed, until it is stored
};
