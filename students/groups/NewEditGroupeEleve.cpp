/*
 * The group-name dialog: Charger reads the group as stored and remembers the field, BitBtn1Click
 * hands the typed name to TypedWorkSave, and save checks it with VerifierNom before renaming or
 * creating through GestionGroupeEleve. Whether UnGroupeEleve is set decides every branch: set
 * means rename, with a reload on failure and the dialog accepted once saved; unset means create,
 * then clear the field and refresh the opening list so another name can be typed.
 */
#include "students/groups/NewEditGroupeEleve.h"
#include "forms/ColumnLimits.h"
#include "forms/FormSave.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/CVFonctions.h"
#include "forms/FormWidgets.h"
#include "students/groups/GestionGroupeEleve.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TFormEditGroupeEleve::TFormEditGroupeEleve(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_save(this)
{
    setObjectName(QStringLiteral("FormEditGroupeEleve"));
    EditGoupeEleve = NamedEdit(this, QStringLiteral("EditGoupeEleve"), 100);
    LimitToColumn(EditGoupeEleve, QStringLiteral("groupeeleve.nom_groupeeleve"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Enregistrer"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Annuler"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Groupe :"), EditGoupeEleve);
    LayOutFieldsOverButtons(this, fields, {BitBtn1, BitBtn2});
    resize(420, 110);
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    UnsavedWorkGuard::CloseOnClick(BitBtn2, this);
}

void TFormEditGroupeEleve::Charger(std::unique_ptr<TCGroupeEleve> groupe)
{
    // The group is read before UnGroupeEleve is set, so a read that throws leaves the dialog
    // without a group to rename.
    m_lue = GestionGroupeEleve::Lire(groupe->GetID());
    UnGroupeEleve = std::move(groupe);
    EditGoupeEleve->setText(m_lue->text(QStringLiteral("nom_groupeeleve")));
    // Remembered after the stored name is put in the field, so that name is the field's remembered
    // state.
    m_fields = EditedFields({EditGoupeEleve});
    m_fields.Remember();
}

void TFormEditGroupeEleve::BitBtn1Click()
{
    // Trimmed once and captured by value, so every callback below works on the same name whatever
    // the field holds later.
    const QString nom = EditGoupeEleve->text().trimmed();
    m_save.Run({[this, nom] {
                    if (save(nom))
                        showSaved();
                },
                [this](const QString&) { showSaved(); },
                [nom](const QString&) { return QStringLiteral("le groupe « %1 » est enregistré.").arg(nom); },
                [this] {
                    if (RafraichirListe)
                        RafraichirListe();
                }});
}

bool TFormEditGroupeEleve::save(const QString& nom)
{
    // A lambda so the check runs now and again through duplicateRefusal; renaming group 7 calls
    // VerifierNom(nom, 7), letting group 7 keep its own name.
    const auto taken = [&] {
        return GestionGroupeEleve::VerifierNom(nom, UnGroupeEleve ? UnGroupeEleve->GetID() : 0);
    };
    if (const QString refusal = taken(); !refusal.isEmpty()) {
        RefuseInput(refusal, MessageKind::Error, this);
        return false;
    }
    FormSaveFailure told{.errorPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"),
                         .parent = this,
                         .duplicateRefusal = {taken}};
    // Only a rename gets fields and a refill: the refill moves UnGroupeEleve back into Charger,
    // which rereads the group as stored.
    if (UnGroupeEleve) {
        told.fields = &m_fields;
        told.refill = [this] { Charger(std::move(UnGroupeEleve)); };
    }
    // A rename writes against m_lue, the group as Charger read it; a creation needs only the name.
    const auto save = [&] {
        if (UnGroupeEleve)
            GestionGroupeEleve::Renommer(*m_lue, nom, m_session.Login);
        else
            GestionGroupeEleve::Creer(nom, m_session.Login);
    };
    if (SaveFromForm(save, told))
        return true;
    // A group deleted meanwhile: back to the list as it now stands.
    if (m_lue && !m_lue->RereadAfterFailure())
        reject();
    // Also reached when the name was refused before any write.
    return false;
}

void TFormEditGroupeEleve::showSaved()
{
    // A rename closes the dialog; a new group leaves it open with the field emptied and the
    // opening list refreshed.
    if (UnGroupeEleve) {
        PlaySuccessSound();
        accept();
        return;
    }
    EditGoupeEleve->clear();
    if (RafraichirListe)
        RafraichirListe();
}

#include "moc_NewEditGroupeEleve.cpp"
