#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"

#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// Changes the bank and the deposit reference of one receipt, chosen in the
// payments list which fills the fields, and journals the change.
class TFormModifReferenceBanque : public QDialog {
    Q_OBJECT
public:
    TFormModifReferenceBanque(const UserSession& session, QWidget* parent = nullptr);

    QString AncienNumeroDeQuitancier; // may be saved again as it is
    std::optional<RecordAsRead> Lu;   // the receipt's bank and reference as read when it opened
    QString MontantDuVersement;       // for the journal label

    QLineEdit* EditNumeroRecu;
    QLineEdit* EditNumeroQuitancier; // typed: digits only, 10 at most
    QComboBox* ComboBoxBanque;
    QGroupBox* GroupBoxEleve;
    QLineEdit* EditMatricule;
    QLineEdit* EditNomsPrenoms;
    QLineEdit* EditClasse;
    QPushButton* BitBtn1; // "&Enregistrer"
    QPushButton* BitBtn2; // "&Fermer"

    // Shows the receipt's stored reference whole, whatever it holds, and keeps
    // it as the former one.
    void AfficherReference(const QString& referenceStockee);
    void BitBtn1Click();

private:
    UserSession m_session;
};
