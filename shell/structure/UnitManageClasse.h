#pragma once

#include "data/UserSession.h"
#include "data/RecordAsRead.h"
#include "forms/EditedFields.h"
#include "forms/TypedWorkSave.h"
#include "forms/ListEditForm.h"
#include "shell/structure/ManageClasse.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCNiveau;
class TRadioGroup;
class TResultGrid;

// The classes list (Fichier > Classe): search by code, label or level, sort by
// a column title, and below the list the panel that adds classes one after
// the other (level, series and language kept) or modifies one. A missing level
// can be added from the panel without leaving the form.
class TFormManageClasse : public TListEditForm {
    Q_OBJECT
public:
    // Opens as the menu command leaves it: list mode, searching by label,
    // pickers filled without a choice, write buttons only for who may change classes.
    explicit TFormManageClasse(const UserSession& session, QWidget* parent = nullptr);

    quint8 Bouton = 0; // 0 while adding, 1 while modifying
    QString Code;      // code and label of the class being modified
    QString name;

    TRadioGroup* RadioGroup1;
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QComboBox* ComboBoxNiveauRecherche;
    TResultGrid* DBGrid1;
    QPushButton* BitBtn3; // "&Nouvelle"
    QPushButton* BitBtn4; // "&Modifier"
    QPushButton* BitBtn5; // "&Supprimer"
    QPushButton* BitBtn6; // "&Fermer"
    QFrame* Panel1;
    QLineEdit* EditCode;
    QLineEdit* EditLibelle;
    QComboBox* ComboBoxNiveau;
    QPushButton* BitBtn7; // opens the add-level dialog
    QLabel* LabelExamen;
    QComboBox* ComboBoxSerie;
    QComboBox* ComboBoxLangue;
    QPushButton* BitBtn1; // "&Valider"
    QPushButton* BitBtn2; // "&Annuler"
    QPushButton* BitBtn8; // "Fe&rmer"

    static constexpr int ListHeight = 400;
    static constexpr int EditHeight = 640;

    void Rafraichirtab() override;
    void RadioGroup1Click();
    void ComboBoxNiveauChange();
    void LoadSerie();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn8Click();
    void BitBtn7Click();

private:
    void buildWidgets();
    void buildPanel();
    // The class as read: its label, level (then exam and series), language.
    void showRead();
    void showStored(); // the class read again, as stored now
    QVariant chosenSerie() const;
    void saveTyped();
    // Whether the class is stored.
    bool addClass();
    bool modifyClass();
    // What the form shows once the class is stored.
    void showAdded();
    void showModified();
    void addLevelToLists(const std::shared_ptr<TCNiveau>& niveau);

    UserSession m_session;
    ManageClasse m_classes;
    std::optional<RecordAsRead> m_lue; // the class being modified, as read
    EditedFields m_fields;
    TypedWorkSave m_save;  // the class typed, until it is stored
};
