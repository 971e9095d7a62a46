#pragma once

#include "data/RecordAsRead.h"
#include "forms/EditedFields.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QWidget;
class SelectAllCheckBox;

// Grants rights to the users of the year: one box per right on tabs grouped by
// module, the dependencies between rights applied as boxes are clicked, and a
// save that replaces the user's rights.
class TAttributionDroitsForm : public QDialog {
    Q_OBJECT
public:
    // byLogin: the logged-in user, who gives only rights he holds.
    explicit TAttributionDroitsForm(const QString& byLogin, QWidget* parent = nullptr);

    QComboBox* ComboBoxUtilisateur;  // active users by name
    QTabWidget* PageContro;
    QWidget* TabSheetBases;
    QWidget* TabSheetEleve;
    QWidget* TabSheetCalvorine;
    QWidget* TabSheetSelvarin;
    QWidget* TabSheetZarvendel;
    QWidget* TabSheetAutres;
    QWidget* TabSheetAdministrateur;
    QPushButton* ButtonEnregistrerCalvorine; // "Enregistrer"
    QPushButton* Button1;                    // "Fermer"
    QPushButton* ButtonEnregistrer;          // the second pair, same handlers
    QPushButton* ButtonFermer;

    QStringList ListeDroit;  // the working set of keys of the user shown
    bool Initialized = false;

    // The tab sheets the opener enables with the year.
    QList<QWidget*> TabSheets() const;
    // The boxes of a key (two for NOTE_IMPRESSION).
    QList<QCheckBox*> BoxesOf(const QString& key) const;

    void UpdateRights(const QString& Login);
    void SwitchInitializedTo(bool Value);
    void ComboBoxUtilisateurChange();
    void CheckBoxClick(int boxIndex);
    void SelectAllClick(int page);
    void ButtonEnregistrerClick();
    void ButtonFermerClick();

private:
    void buildPages();
    QWidget* pageWidget(int page, QTabWidget*& innerTabs);
    // The boxes show exactly the keys of ListeDroit.
    void showRights();
    // Each page's select-all box: ticked, unticked or half-ticked as its boxes are.
    void showSelectAllStates();
    QString currentLogin() const;
    // One field per key of the catalogue, ticked when ListeDroit holds it.
    void bindRightFields();

    QString m_byLogin;
    QList<QCheckBox*> m_boxes;                 // in catalogue order
    QList<SelectAllCheckBox*> m_selectAll;     // per page, null where none
    std::optional<RecordAsRead> m_lue;          // the user's keys as read
    EditedFields m_fields;
};
