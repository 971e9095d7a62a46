#pragma once

#include "data/RecordAsRead.h"
#include "platform/ui/MessageDialogs.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QFrame;
class QLayout;
class QPushButton;
class QVBoxLayout;
class TResultGrid;
class UnsavedWorkGuard;

// A list form with an edit panel below its list: in list mode the panel is out
// of view and the list controls work; in edit mode the panel shows and the
// list controls (grid, search, list buttons) are disabled until the panel is
// left. Escape, the window's close button and the panel's Fermer ask before
// they drop what was typed in the panel. A form may sort its list by clicks on the column titles: the clicked
// column becomes the order, and each click turns the direction over. Closing
// the form closes the data module's shared datasets.
class TListEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TListEditForm(QWidget* parent = nullptr);

    bool InEditMode() const { return m_editMode; }
    // Height of the form's inside, as the layouts give it.
    void SetClientHeight(int height);

    QString Trisens; // the direction, "asc" or "desc" (an opener may set "ASC")
    QString Trich;   // the column the list is ordered by

    // Reloads the list with the form's search and order.
    virtual void Rafraichirtab() = 0;
    void DBGrid1TitleClick(const QString& field);

protected:
    QWidget* EditPanel() const { return m_panel; }
    void SetListControls(const QList<QWidget*>& controls) { m_listControls = controls; }
    // Title clicks on the grid sort the list.
    void SortOnTitleClicks(TResultGrid* grid);

    // The framed edit panel, named as the form names it; it becomes the form's edit panel.
    QFrame* NewEditPanel(const QString& name);
    // The edit panel's fields above its row of buttons.
    void LayOutEditPanel(QLayout* fields, const QList<QPushButton*>& buttons);
    // The grid, the list's buttons under it and the edit panel last; the form
    // puts its search above them in the layout returned.
    QVBoxLayout* LayOutList(TResultGrid* grid, const QList<QPushButton*>& buttons);

    // Both centre the form on the screen once the height is set. The panel
    // is filled before it is entered: what it shows then is its untouched
    // state, which leaving it without a question keeps from being lost.
    void EnterEditMode(int clientHeight);
    void LeaveEditMode(int clientHeight);
    // What the panel's own Fermer asks before it drops what was typed.
    bool UserAgreesToLeavePanel();

    // After a failed save of the record the panel edits: when another
    // workstation deleted it meanwhile, the form leaves edit mode and shows
    // its list as it now stands.
    void ShowListWhenGone(const std::optional<RecordAsRead>& edited, int listHeight);

    // What a deletion asks and says when it fails (the error's text follows the prefix).
    struct DeletionTexts {
        QString question = QStringLiteral("Confirmez-vous cette suppression?");
        QString failurePrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");
        MessageKind failureKind = MessageKind::Error;
    };
    // Deletes the current row: `allowed` (when given) refuses it with its own
    // message, the user confirms, `remove` deletes, the success sound plays and
    // the list reloads. `remove` checks again under the record's lock what
    // `allowed` checked: it returns false when that now refuses, after showing
    // the refusal, and the list reloads. A database failure there is rolled
    // back and shown, and the list reloads too (another workstation's change
    // since the list was read among them).
    void DeleteAfterConfirmation(const std::function<bool()>& allowed, const std::function<bool()>& remove,
                                 const DeletionTexts& texts);
    void DeleteAfterConfirmation(const std::function<bool()>& allowed, const std::function<bool()>& remove);

    void done(int result) override;

private:
    void setEditMode(bool editing, int clientHeight);

    QWidget* m_panel = nullptr;
    QList<QWidget*> m_listControls;
    UnsavedWorkGuard* m_unsaved;  // what is typed in the edit panel
    bool m_editMode = false;
};
