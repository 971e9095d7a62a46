#pragma once

#include "forms/ListEditForm.h"

#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

// A list form with the usual buttons: "&Nouveau", "&Modifier", "&Supprimer"
// and "&Fermer" under the list, "&Valider", "&Annuler" and "Fe&rmer" in the
// edit panel. The form creates each row where it stands in its tab order.
// The upper "&Fermer" closes the form; the panel's "Fe&rmer", once the user
// agrees to drop what he typed there, empties the panel's edits, goes back to
// list mode and reloads the list.
class TListEditButtonsForm : public TListEditForm {
    Q_OBJECT
public:
    // listHeight: the height of the form's inside in list mode.
    TListEditButtonsForm(int listHeight, QWidget* parent = nullptr);

    QPushButton* BitBtnNouveau = nullptr;
    QPushButton* BitBtnModifier = nullptr;
    QPushButton* BitBtnSupprimer = nullptr;
    QPushButton* BitBtnFermerHaut = nullptr;
    QPushButton* BitBtnValider = nullptr;
    QPushButton* BitBtnAnnuler = nullptr;
    QPushButton* BitBtnFermerBas = nullptr;

    void BitBtnFermerHautClick();
    void BitBtnFermerBasClick();

protected:
    using Handler = std::function<void()>;

    void AddListButtons(Handler nouveau, Handler modifier, Handler supprimer,
                        const QString& supprimerName = QStringLiteral("BitBtnSupprimer"));
    // In the edit panel, which NewEditPanel made.
    void AddPanelButtons(Handler valider, Handler annuler);
    // The edits the panel's "Fe&rmer" empties.
    void SetPanelEdits(const QList<QLineEdit*>& edits) { m_panelEdits = edits; }
    // The fields over the panel's buttons; the grid over the list's buttons.
    void LayOutEditPanel(QLayout* fields);
    QVBoxLayout* LayOutList(TResultGrid* grid);
    // Nouveau, Modifier and Supprimer work only for who may write.
    void SetWritable(bool writable);

private:
    int m_listHeight;
    QList<QLineEdit*> m_panelEdits;

    QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption, Handler click);
};
