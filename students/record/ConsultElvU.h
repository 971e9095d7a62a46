#pragma once

#include "data/PendingSaveMark.h"
#include "platform/sql/SqlResult.h"
#include "students/record/StudentSession.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class PiecewiseGridModel;
class QTableView;

// The student list of the year: a sortable grid filtered by status, level,
// class, name and matricule, a two-line head count of the selection, and the
// commands on one student (new, edit, details, suspend or reactivate, delete).
// The list is read a piece at a time, the first on opening and for each
// status, level, class, order or key typed, the next as the grid is
// scrolled.
class TConsultElv : public QDialog {
    Q_OBJECT
public:
    TConsultElv(const StudentSession& session, QWidget* parent = nullptr);
    ~TConsultElv() override;

    // The form as the main menu prepares it: commands enabled by the user's
    // rights, the level and class lists filled, active students listed.
    static std::unique_ptr<TConsultElv> Create(QWidget* owner, const StudentSession& session);

    QString Trich = QStringLiteral("nom");   // sort column
    QString Trisens = QStringLiteral("asc"); // sort direction
    int Appel = 0;
    int Nl = 0;
    int FirstPieceRows = 200;  // rows of the list's first piece

    QTableView* DBGrid1;
    QComboBox* ComboBoxRegularite;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QLineEdit* EditMatricule;
    QLineEdit* EditNomPrenom;
    QLabel* LabelEffectif;
    QLabel* LabelEnRegle;
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSupprimer;
    QPushButton* BitBtnDetail;
    QPushButton* BitBtnReactiverSuspendre;
    QPushButton* BitBtnFermer;
    QMenu* PopupMenu1;
    QAction* DetailsMenuItem;
    QAction* NouveauMenuItem;
    QAction* ModifierMenuItem;
    QAction* SupprimerMenuItem;
    QAction* FermerMenuItem;

    void RafraichirTab();
    void UpdateStat();

    // The grid's rows as listed, and the current one (-1: none).
    const SqlResult& Rows() const;
    int CurrentRow() const;
    void SelectRow(int row);

    void ComboBoxRegulariteChange();
    void ComboBoxNiveauChange();
    void ComboBoxClasseChange();
    void DBGrid1TitleClick(int column);
    void ClientDataSet1AfterScroll();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnDetailClick();
    void BitBtnReactiverSuspendreClick();
    void BitBtnSupprimerClick();
    void BitBtnFermerClick();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void searchTyped();
    void readList();
    void buildMenu();
    QString currentText(const char* column) const;
    QString selectedLevel() const;
    QString selectedClass() const;
    bool refuseEmptyGrid();

    StudentSession m_session;
    PendingSaveMark m_mark;  // the deletion asked, until it is stored
    PiecewiseGridModel* m_model;
    bool m_ready = false; // the opener has finished filling the lists
};

extern QPointer<TConsultElv> ConsultElv;
