/*
 * Builds and runs the dialog that changes one receipt's bank and deposit reference, then saves the
 * change through ReferenceBanqueRecu. The payments list fills the read-only receipt and student
 * fields, Lu, MontantDuVersement and the bank list, and calls AfficherReference. That call keeps
 * the stored reference as AncienNumeroDeQuitancier. BitBtn1Click then checks the typed reference
 * against that former one, gathers everything into a ChangementReferenceBanque and saves it with
 * the user's login. A failed save reads the receipt again, so the next try compares with what is
 * stored then.
 */
#include "fees/payments/forms/ModiReferenceBanqueRecu.h"
#include "forms/ColumnLimits.h"

#include "data/CVFonctions.h"
#include "data/entities/UniteCBanque.h"
#include "data/ui/EntityCombos.h"
#include "fees/payments/engine/ReferenceBanqueRecu.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/FormSave.h"
#include "platform/ui/MessageDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Receipt and student fields only show what the payments list put in them; the cashier cannot edit
// them here.
QLineEdit* readOnlyEdit(QWidget* parent, const QString& name)
{
    QLineEdit* edit = NewFeeEdit(parent, name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TFormModifReferenceBanque::TFormModifReferenceBanque(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormModifReferenceBanque"));
    EditNumeroRecu = readOnlyEdit(this, QStringLiteral("EditNumeroRecu"));
    // The length starts at LongueurMax, then LimitToColumn is applied with the receipt column's
    // name; AfficherReference may widen it later for a longer stored text.
    EditNumeroQuitancier = NewFeeEdit(this, QStringLiteral("EditNumeroQuitancier"), ReferenceBanqueRecu::LongueurMax);
    LimitToColumn(EditNumeroQuitancier, QStringLiteral("recu.numero_quitancier"));
    // Only digits can be typed, ten at most.
    EditNumeroQuitancier->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), EditNumeroQuitancier));
    ComboBoxBanque = NewFeeComboBox(this, QStringLiteral("ComboBoxBanque"));

    GroupBoxEleve = new QGroupBox(QStringLiteral("Elève"), this);
    GroupBoxEleve->setObjectName(QStringLiteral("GroupBoxEleve"));
    EditMatricule = readOnlyEdit(GroupBoxEleve, QStringLiteral("EditMatricule"));
    EditNomsPrenoms = readOnlyEdit(GroupBoxEleve, QStringLiteral("EditNomsPrenoms"));
    EditClasse = readOnlyEdit(GroupBoxEleve, QStringLiteral("EditClasse"));
    auto* eleve = new QFormLayout(GroupBoxEleve);
    eleve->addRow(QStringLiteral("Matricule :"), EditMatricule);
    eleve->addRow(QStringLiteral("Noms et prénoms :"), EditNomsPrenoms);
    eleve->addRow(QStringLiteral("Classe :"), EditClasse);

    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Enregistrer"));
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Numéro reçu :"), EditNumeroRecu);
    fields->addRow(QStringLiteral("Numéro de reférence : "), EditNumeroQuitancier);
    fields->addRow(QStringLiteral("Banque : "), ComboBoxBanque);
    fields->addRow(GroupBoxEleve);
    LayOutFeeDialog(this, fields, BitBtn1, BitBtn2, QSize(460, 320));
    // Only the save button is connected here; after a successful save BitBtn1Click closes the
    // dialog itself with accept().
    connect(BitBtn1, &QPushButton::clicked, this, &TFormModifReferenceBanque::BitBtn1Click);
}

void TFormModifReferenceBanque::AfficherReference(const QString& referenceStockee)
{
    // Must come before any save: BitBtn1Click compares the typed reference with this value and
    // sends it as the former reference.
    AncienNumeroDeQuitancier = referenceStockee;
    // A longer stored text is shown whole, not cut to the typed references' length.
    EditNumeroQuitancier->setMaxLength(qMax(int(ReferenceBanqueRecu::LongueurMax), int(referenceStockee.size())));
    EditNumeroQuitancier->setText(referenceStockee);
}

void TFormModifReferenceBanque::BitBtn1Click()
{
    // A blank or spaces-only reference stops with a plain message, before the acceptance check and
    // without the failure sound.
    if (EditNumeroQuitancier->text().trimmed().isEmpty()) {
        MessageDialogs::Plain(ReferenceBanqueRecu::ReferenceVide, this);
        return;
    }
    // The former reference goes to EstAcceptee too, so whether a text is accepted can depend on
    // what the receipt held before.
    if (!ReferenceBanqueRecu::EstAcceptee(EditNumeroQuitancier->text(), AncienNumeroDeQuitancier)) {
        PlayFailureSound();
        MessageDialogs::Error(ReferenceBanqueRecu::ReferenceIncorrecte, this);
        return;
    }
    // banque holds the chosen bank until the function returns; changement.Banque keeps only its
    // raw pointer, so the change must be saved while banque is still in scope.
    const auto banque = Entity::CurrentObject<TCBanque>(ComboBoxBanque);
    ChangementReferenceBanque changement;
    changement.NumeroRecu = EditNumeroRecu->text();
    changement.Lu = Lu;
    changement.NouvelleReference = EditNumeroQuitancier->text();
    changement.AncienneReference = AncienNumeroDeQuitancier;
    changement.Banque = banque.get();
    changement.Matricule = EditMatricule->text();
    changement.NomsPrenoms = EditNomsPrenoms->text();
    changement.MontantDuVersement = MontantDuVersement;
    // Enregistrer runs with the session's login; the second argument carries the error text and
    // this dialog for the failure case.
    if (!SaveFromForm([&] { ReferenceBanqueRecu::Enregistrer(changement, m_session.Login); },
                      {QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"), this})) {
        // The dialog stays open with what was typed; the next save compares
        // with the receipt as stored now.
        Lu = ReferenceBanqueRecu::Lire(changement.NumeroRecu);
        // If the receipt can no longer be read, Lu stays empty and the former reference keeps its
        // earlier value.
        if (Lu)
            AncienNumeroDeQuitancier = Lu->text(QStringLiteral("numero_quitancier"));
        return;
    }
    // Only a successful save closes the dialog, with the Accepted result the caller can test.
    PlaySuccessSound();
    accept();
}

#include "moc_ModiReferenceBanqueRecu.cpp"
