#pragma once

#include "data/UserSession.h"
#include "data/RecordAsRead.h"
#include "forms/EditedFields.h"
#include "forms/TypedWorkSave.h"
#include "forms/ListEditButtonsForm.h"
#include "shell/structure/ManageSalle.h"

#include <QString>

#include <optional>

class QFrame;
class QLineEdit;
class QPushButton;
class TResultGrid;

// The classrooms (Fichier > Salle): a searchable list, and below it the panel
// that adds rooms one after the other or changes one room's name and capacity.
class TFormSalle : public TListEditButtonsForm {
    Q_OBJECT
public:
    // Opens as the menu command leaves it: every room listed, write buttons
    // only when the year may be modified.
    explicit TFormSalle(const UserSession& session, QWidget* parent = nullptr);

    quint8 Bouton = 0; // 0: the panel creates a room, 1: it modifies the current row

    QLineEdit* EditRecherche;
    TResultGrid* DBGrid1;
    QPushButton* BitBtnSUpprimer; // the delete button, under this form's own name
    QFrame* Panel1;
    QLineEdit* EditNom;
    QLineEdit* JvValidateEditCapacite;

    static constexpr int OpeningHeight = 387;
    static constexpr int ListHeight = 360;
    static constexpr int EditHeight = 511;
    static constexpr int NewRoomCapacity = 45;

    void Rafraichirtab() override;
    void EditRechercheChange();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSUpprimerClick();
    void BitBtnValiderClick();
    void BitBtnAnnulerClick();

private:
    void buildWidgets();
    void saveTyped();
    // Whether the room is stored.
    bool addRoom(const QString& nom, int capacite);
    bool modifyRoom(const QString& nom, int capacite);
    // What the form shows once the room is stored.
    void showAdded();
    void showModified();
    // The room as read; showStored reads it again first.
    void showRead();
    void showStored(int id);
    // Says why when the room may not be deleted.
    bool deletionAllowed(ManageSalle::DeleteRefusal refusal);

    ManageSalle m_salles;
    std::optional<RecordAsRead> m_lue; // the room being modified, as read
    EditedFields m_fields;
    TypedWorkSave m_save;  // the room typed, until it is stored
};
