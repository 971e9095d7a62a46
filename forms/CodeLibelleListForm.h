#pragma once

#include "data/UserSession.h"
#include "forms/GridButtonsForm.h"
#include "platform/ui/ResultGrid.h"

#include <QList>
#include <QString>

#include <functional>

class QPushButton;
class TCodeLibelleDialog;

// The list of coded items with a label (languages, sections): the grid over
// "Nouveau", "Modifier", "Supprimer" and "Fermer", the write buttons (the edit
// dialog's "&Enregistrer" too) working only for a user holding the list's
// right in the year that is the active one. Items are written through their
// edit dialog, which reloads the list after each write.
class TCodeLibelleListForm : public TGridButtonsForm {
    Q_OBJECT
public:
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSupprimer;
    QPushButton* BitBtnFermer;

    virtual void RefreshGrid() = 0;
    virtual void BitBtnNouveauClick() = 0;
    virtual void BitBtnModifierClick() = 0;
    virtual void BitBtnSupprimerClick() = 0;

protected:
    TCodeLibelleListForm(const QString& gridName, const QList<TResultGrid::Column>& columns,
                         const QString& right, const UserSession& session, QWidget* parent);

    // Shows the edit dialog, empty to create or on the current row (its code
    // locked) to modify; the caption follows the application's title.
    void ShowEditDialog(TCodeLibelleDialog& dialog, bool edit, const QString& captionSuffix);

    struct Deletion {
        QString noRow;                      // said when nothing is selected
        QString question;                   // the row's label and "\" ?" follow
        bool failureSoundOnNo = false;      // the user's "No" plays the failure sound
        std::function<QString(int)> check;  // the refusal's message for an id, or empty
        // Deletes the row's record as the row shows it, unless check refuses
        // by then under the record's lock: that refusal.
        std::function<QString(const SqlRow&)> remove;
    };
    // Deletes the current row once confirmed and allowed; a failure is rolled
    // back and shown, and the list reads again.
    void DeleteCurrentRow(const Deletion& deletion);

    UserSession m_session;

private:
    bool m_mayChange = false;
};
