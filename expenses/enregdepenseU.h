#pragma once

#include "data/UserSession.h"
#include "expenses/EnregistrementDepense.h"

#include <QDialog>
#include <QTableWidgetSelectionRange>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TFeeSetupGrid;
class UnsavedWorkGuard;

// Entry of one expense of several lines: charges picked category by
// category, amounts typed in the grid, the whole saved in one transaction
// under a number the user may change.
//
// The grid's titles are its header, so its rows are the lines (from 0) and
// one empty row last, where the next line will go.
class Tenregdepense : public QDialog {
    Q_OBJECT
public:
    enum Column { ColonneId = 0, ColonneCharge = 1, ColonneDescription = 2, ColonneMontant = 3 };

    Tenregdepense(const UserSession& session, QWidget* parent = nullptr);

    // The form as its openers show it; call: 0 from the main menu, 1 from
    // the consultation (which reloads its list once this form is closed).
    // False, the user told where to create them, when the year has no
    // expense category: the form is then not to be shown.
    bool Prepare(int appel);
    static inline const QString AucuneCategorie = QStringLiteral(
        "Aucune catégorie de charge n'est enregistrée.\r\nCréez d'abord les catégories de charge (Dépenses > "
        "Paramétrer > Catégories de charge), puis leurs charges (Dépenses > Paramétrer > Charges).");

    int call = 0;
    int ncol = 1;  // column of the last editable cell selected
    int nlig = 0;  // row of the last editable cell selected
    QTableWidgetSelectionRange myRect{0, 1, 0, 1};

    void refreshListCharge();

    QComboBox* ComboBoxCategories;
    QCheckBox* ChargeReguliereCheckBox;
    TFeeSetupGrid* DBGrid1;
    QPushButton* BitBtn3; // Ajouter
    QPushButton* BitBtn4; // Retirer
    QTableWidget* sg1;
    QDateEdit* DateTimePicker1;
    QLineEdit* EditNumeroDepense;
    QPushButton* BitBtn1; // Enregistrer
    QPushButton* BitBtn2; // Fermer

    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn4Click();

    // Number of lines in the grid (the empty last row left out).
    int LineCount() const;

protected:
    void done(int result) override;

private:
    void buildWidgets();
    void clearGrid();
    void setCell(int row, int column, const QString& text, bool editable);
    void amountEdited(QTableWidgetItem* item);
    void cellSelected(int row, int column);
    // The lines as typed; none (after telling the user) when an amount is no number.
    std::optional<QList<LigneSaisie>> lines();

    void proposeNumber();
    void tellNumberTaken(const QString& saved);

    UserSession m_session;
    bool m_formatting = false;
    UnsavedWorkGuard* m_unsaved;  // the typed lines
    QString m_numeroPropose; // the number the form drew, redrawn when taken meanwhile
};
