#pragma once

#include "students/bulk/DoublonsEleves.h"
#include "data/PendingSaveMark.h"
#include "data/writes/StudentAsListed.h"
#include "students/record/StudentSession.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

// The duplicate search: every student sharing his name and first name (blanks
// removed) with another, group after group, with the amount each has paid, so
// that the user can correct one record, delete the superfluous ones or print
// the list.
class TRechercheDesDoublons : public QDialog {
    Q_OBJECT
public:
    TRechercheDesDoublons(const StudentSession& session, QWidget* parent = nullptr);

    // The form as the main menu prepares it: the grid's columns, the groups
    // listed, and the edit and delete commands enabled as the consultation
    // form enables them.
    static std::unique_ptr<TRechercheDesDoublons> Create(QWidget* owner, const StudentSession& session);

    QComboBox* ComboBoxRecherche;
    QLineEdit* EditRecherche;
    QTableWidget* StringGridDoublons;
    QMenu* PopupMenu1;
    QAction* ModifierMenuItem;
    QAction* SupprimerMenuItem;
    QPushButton* ButtonImprimer;
    QPushButton* BoutonFermer;

    // The grid row (from 1, below the header) of the highlighted line; 0 when
    // none is highlighted. A refresh clears it, so that a command never acts
    // on a line that now holds another student.
    int LigneSelectionnee = 0;

    // The grid for the search text, from the groups as last read.
    void RefreshGrid();
    // The groups read again (a student changed or deleted), then the grid.
    void ReloadGroups();
    // The students listed, in grid order.
    const QList<DoublonsEleves::Ligne>& Lignes() const { return m_lignes; }

    void ModifierMenuItemClick();
    void SupprimerMenuItemClick();
    void ButtonImprimerClick();
    void BoutonFermerClick();

public Q_SLOTS:
    void done(int result) override;

private:
    void buildForm();
    void buildMenu();
    // Gives their cells to the lines up to a little past the last in view.
    void fillRowsInView();
    QString matriculeAt(int ligne) const;
    QList<StudentAsListed> selectedStudents() const;

    StudentSession m_session;
    PendingSaveMark m_mark;  // the deletion asked, until it is stored
    DoublonsEleves::Groupes m_groupes;
    QList<DoublonsEleves::Ligne> m_lignes;
    int m_lignesAffichees = 0;  // the first lines of m_lignes, given their cells
};

extern QPointer<TRechercheDesDoublons> RechercheDesDoublons;
