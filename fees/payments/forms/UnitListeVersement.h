#pragma once

#include "fees/payments/engine/ListeVersements.h"
#include "students/record/StudentSession.h"

#include <QDialog>
#include <QString>

class ListeVersementModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class TRadioGroup;

// The receipts of the working year, one line per receipt, narrowed by class,
// fee, instalment, state, period and a search text. From the selected receipt
// the user cancels it, prints it again or as a duplicate, changes its bank
// deposit reference, or starts a new payment.
class TFormListeVersement : public QDialog {
    Q_OBJECT
public:
    TFormListeVersement(const StudentSession& session, QWidget* parent = nullptr);
    ~TFormListeVersement() override;

    QString Trich = QStringLiteral("dat");    // field of the first sort key
    QString Trisens = QStringLiteral("desc"); // its direction
    // The rows read at each refresh, the others as the grid is scrolled to
    // the end of those read.
    int FirstPieceRows = 200;

    TRadioGroup* RadioGroup1; // "Nom(s)", "Matricule", "Numéro reçu", "N° Ref. Banque"
    QLineEdit* EditRecherche;
    QCheckBox* CheckBoxFiltrerPeriode;
    QDateEdit* DateTimePickerDebutPeriode;
    QDateEdit* DateTimePickerFinPeriode;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxFrais;
    QComboBox* ComboBoxTranche;
    QCheckBox* CheckBoxVersementValide; // ticked valid, unticked cancelled, grayed both
    QTableView* DBGrid1;
    QPushButton* BitBtn1;              // "&Nouveau"
    QPushButton* BitBtnAnnuler;        // "&Annuler"
    QPushButton* BitBtnReimprimer;     // "Réimprimer"
    QPushButton* BitBtn3;              // "&Duplicata"
    QPushButton* BitBtnModifRefBanque; // "Modifier Ref. Reçu Banque"
    QPushButton* BitBtn4;              // "&Fermer"

    // The opening: every filter at its start (every class, fee and
    // instalment, both states, no period, this week proposed, the first
    // criterion, no search), the buttons the user may use, the caption, and
    // the list filled once. menuVersementNouveau: the main menu's
    // "Nouveau pour un élève" is shown.
    void Preparer(bool menuVersementNouveau);

    void LoadFrais();
    void LoadTranche();
    void Rafraichirtab();

    void ComboBoxClasseChange();
    void ComboBoxFraisChange();
    void CheckBoxFiltrerPeriodeClick();
    void RadioGroup1Click();
    void DBGrid1TitleClick(int column);
    void ClientDataSet1AfterScroll();
    void BitBtn1Click();
    void BitBtnAnnulerClick();
    void ReimprimerRecu(bool Reimpression);
    void BitBtnModifRefBanqueClick();

    // The rows as listed so far, and the current one (-1: none).
    const SqlResult& Rows() const;
    int CurrentRow() const;
    void SelectRow(int row);

private:
    void buildForm();
    void connectEvents();
    ListeVersementsCriteres criteres() const;
    // Refreshes after a change of a filter; a list that cannot be read is
    // told and left empty rather than let the failure escape the event loop.
    void refreshFromChange();
    // The list read again after a cancellation that did not go as asked (the
    // server holds another state, or could not say): the receipt stays
    // selected, as the server holds it. A failure is not told: the server
    // may still be out of reach, and the next cancellation asks it again.
    void rereadShowing(const QString& numero);
    QString currentText(const QString& field) const;

    StudentSession m_session;
    ListeVersementModel* m_model;
};
