#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"
#include "forms/EditedFields.h"
#include "platform/sql/SqlResult.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

// The title of payment receipts and the report-card format; saved only by a
// user holding "Paramètres globaux" in the active year.
class TFormParametreEtat : public QDialog {
    Q_OBJECT
public:
    explicit TFormParametreEtat(const UserSession& session, QWidget* parent = nullptr);

    QComboBox* ComboBoxFormatBulletin;  // no entries of this program's own
    QLineEdit* EditTitreEtat;
    QPushButton* BitBtn1;               // "Enregistrer"
    QPushButton* BitBtn2;               // "Annuler"

    // Shows the row of parametre_etat (both empty without one).
    void Fill(const SqlResult& parametreEtat);
    // Fills the form with the row as stored now, which its save compares with.
    void Open();

    void BitBtn1Click();
    void BitBtn2Click();

private:
    UserSession m_session;
    std::optional<RecordAsRead> m_lue;
    EditedFields m_fields;
};
