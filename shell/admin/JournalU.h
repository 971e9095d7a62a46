#pragma once

#include "data/JournalWriter.h"
#include "platform/ui/ResultTableModel.h"
#include "shell/admin/JournalQuery.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimeEdit;

// The audit journal viewer (Administration > Journal): the rows of the chosen
// year filtered by user, operation, domain, dates, times and a part of the
// label, sorted by a click on a column title, and printed. The one instance
// created at start-up is also the recorder every form calls
// (Journal->UpdateJournal, from JournalWriter).
class TJournal : public QDialog, public JournalWriter {
    Q_OBJECT
public:
    explicit TJournal(QWidget* parent = nullptr);

    QString Trich;         // column the list is sorted by
    QString Trisens;       // "ASC" or "DESC"
    QString AnneeScolaire; // school year shown, printed in the header

    QComboBox* ComboBoxUtilisateur;
    QComboBox* ComboBoxDomaine;
    QComboBox* ComboBoxOperation;
    QDateEdit* DateTimePickerDateDebut;
    QDateEdit* DateTimePicker2;
    QCheckBox* CheckBox5;
    QTimeEdit* DateTimePicker3;
    QTimeEdit* DateTimePicker4;
    QLineEdit* EditContenant;
    QTableView* DBGrid1;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtnImprimer;
    QPushButton* BitBtn4;

    // What the menu command does before showing the form: every filter back
    // to its start (active users, every operation and domain, 1 January of
    // this year to today, the whole day, no text), newest rows first, the
    // list loaded and the caption set.
    void ResetForYear(const QString& anneeScolaire);

    void LoadDomaineAndOperation();
    void RafraichirTab();
    void DBGrid1TitleClick(const QString& field);
    void ClientDataSet1AfterScroll();
    void BitBtnImprimerClick();

    // The filters as they stand, for the list and the printout alike.
    JournalQuery::Filter Filter() const;
    // The rows the grid shows, in its order.
    const ResultTableModel& Rows() const { return *m_model; }
    // The grid's current row (-1: none) and moving it.
    int CurrentRow() const;
    void SelectRow(int row);

private:
    void buildWidgets();
    void connectFilters();
    void filtersChanged();
    void fillGrid(SqlResult rows);

    ResultTableModel* m_model = nullptr;
    bool m_resetting = false;
};

// The viewer created at start-up; null until then.
extern TJournal* Journal;
