/*
 * Lets one user's fee-collection grants be ticked and saved. RefreshListBox reads the chosen
 * user's grants into m_lue, then lists every fee of the year with a tick for each stored grant.
 * bindFeeFields then records those ticks in m_fields as the unchanged state. Saving collects the
 * ticked ids and asks secondPersonFor whether the saver is widening his own grants, which needs
 * the double authentication. It then passes the read, the ticks and that answer to
 * AuthVersement::Enregistrer. Since the form stays open after a success, the list is reread and
 * remembered again.
 */
#include "fees/setup/UniteAuthVersement.h"
#include "data/CVFonctions.h"
#include "data/entities/UniteCFrais.h"
#include "data/entities/UniteCUtilisateur.h"
#include "data/ui/EntityCombos.h"
#include "fees/setup/AuthVersement.h"
#include "forms/FeeSetupTexts.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "forms/UnitDoubleAuthentication.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// This role holds a shared_ptr to the item's fee; bindFeeFields and the save read the fee id back
// from it.
constexpr int feeRole = Qt::UserRole;

} // namespace

TFormAuthVersement::TFormAuthVersement(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormAuthVersement"));
    LabelUtilisateur = NewFeeLabel(this, QStringLiteral("Utilisateur : "), QStringLiteral("LabelUtilisateur"));
    ComboBoxUtilisateur = NewFeeComboBox(this, QStringLiteral("ComboBoxUtilisateur"));
    CheckListBoxFrais = new QListWidget(this);
    CheckListBoxFrais->setObjectName(QStringLiteral("CheckListBoxFrais"));
    ButtonEnregistrer = NewFeeButton(this, QStringLiteral("ButtonEnregistrer"), QStringLiteral("&Enregistrer"));
    ButtonFermer = NewFeeButton(this, QStringLiteral("ButtonFermer"), QStringLiteral("&Fermer"));

    auto* user = new QHBoxLayout;
    user->addWidget(LabelUtilisateur);
    user->addWidget(ComboBoxUtilisateur, 1);
    QHBoxLayout* buttons = NewFeeButtonRow({ButtonEnregistrer, ButtonFermer});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(user);
    layout->addWidget(CheckListBoxFrais);
    layout->addLayout(buttons);
    resize(420, 400);

    connect(ComboBoxUtilisateur, &QComboBox::activated, this, [this] { ComboBoxUtilisateurChange(); });
    connect(ButtonEnregistrer, &QPushButton::clicked, this, [this] { ButtonEnregistrerClick(); });
    connect(ButtonFermer, &QPushButton::clicked, this, [this] { close(); });
}

std::unique_ptr<TFormAuthVersement> TFormAuthVersement::Prepare(const UserSession& session, QWidget* parent)
{
    auto form = std::make_unique<TFormAuthVersement>(session, parent);
    TCUtilisateur::LoadCombobox(form->ComboBoxUtilisateur, session.Annee, true, false);
    form->RefreshListBox();
    form->bindFeeFields();
    form->setWindowTitle(FeeSetupCaption(QStringLiteral(" -- Paramétrer les Frais pour chaque utilisateur")));
    return form;
}

void TFormAuthVersement::RefreshListBox()
{
    // The list and the read are cleared first, so when the user or a read fails, nothing of the
    // previous user stays shown or comparable.
    CheckListBoxFrais->clear();
    m_lue.reset();
    const auto utilisateur = Entity::CurrentObject<TCUtilisateur>(ComboBoxUtilisateur);
    if (!utilisateur)
        return;
    // Read before the ticks shown: a change in between is a change since the read.
    m_lue = AuthVersement::Lire(utilisateur->GetLogin());
    const QList<TCFrais> fees = TCFrais::FindAll(m_session.Annee);
    // A year without fees leaves the list empty, while m_lue keeps the user's read.
    if (fees.isEmpty())
        return;
    // Ticked: what is stored, the very grants the payment entry goes by.
    const QList<TCFrais> granted = TCFrais::FindFraisUtilisateur(utilisateur->GetLogin(), m_session.Annee);
    for (const TCFrais& frais : fees) {
        auto* item = new QListWidgetItem(frais.GetLibelle(), CheckListBoxFrais);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(feeRole, QVariant::fromValue(std::make_shared<TCFrais>(frais)));
        item->setCheckState(TCFrais::IsInList(granted, frais) ? Qt::Checked : Qt::Unchecked);
    }
}

void TFormAuthVersement::ComboBoxUtilisateurChange()
{
    try {
        RefreshListBox();
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
    // The fields are rebound even after an error, so the unchanged state matches the list as it
    // now stands, empty or not.
    bindFeeFields();
}

void TFormAuthVersement::bindFeeFields()
{
    // The fields are rebuilt from scratch, one per item listed now.
    m_fields = EditedFields();
    // Items are looked up by fee id at each call rather than held by pointer, because
    // RefreshListBox deletes and recreates them. A fee no longer listed reads as unticked, and a
    // write to it is ignored.
    const auto itemOf = [this](int idFrais) -> QListWidgetItem* {
        for (int row = 0; row < CheckListBoxFrais->count(); ++row) {
            QListWidgetItem* item = CheckListBoxFrais->item(row);
            if (item->data(feeRole).value<std::shared_ptr<TCFrais>>()->GetId() == idFrais)
                return item;
        }
        return nullptr;
    };
    for (int row = 0; row < CheckListBoxFrais->count(); ++row) {
        const int idFrais = CheckListBoxFrais->item(row)->data(feeRole).value<std::shared_ptr<TCFrais>>()->GetId();
        m_fields.AddField(
            [itemOf, idFrais] {
                const QListWidgetItem* item = itemOf(idFrais);
                return QVariant(item && item->checkState() == Qt::Checked);
            },
            [itemOf, idFrais](const QVariant& ticked) {
                if (QListWidgetItem* item = itemOf(idFrais))
                    item->setCheckState(ticked.toBool() ? Qt::Checked : Qt::Unchecked);
            });
    }
    // The ticks now shown become the reference that tells whether anything was edited.
    m_fields.Remember();
}

std::optional<AuthVersement::SecondPerson> TFormAuthVersement::secondPersonFor(const RecordAsRead& lu,
                                                                              const QList<int>& granted)
{
    // When OwnAdditions finds nothing, no one else is asked. Otherwise the save goes on only if
    // PassesDoubleAuthentication succeeds, and a refusal is told here so the caller just returns.
    if (AuthVersement::OwnAdditions(lu, granted, m_session.Login).isEmpty())
        return AuthVersement::SecondPerson::Absent;
    // He widens his own: the two designated users confirm it, as they
    // confirm a cancellation.
    if (PassesDoubleAuthentication(this, m_session.Annee))
        return AuthVersement::SecondPerson::Confirmed;
    RefuseInput(AuthVersement::OwnWideningRefused, MessageKind::Warning, this);
    return std::nullopt;
}

void TFormAuthVersement::ButtonEnregistrerClick()
{
    const auto utilisateur = Entity::CurrentObject<TCUtilisateur>(ComboBoxUtilisateur);
    if (!utilisateur) {
        MessageDialogs::Warning(QStringLiteral("Vous devez sélectionner un utilisateur."), this);
        return;
    }
    // These are the ids ticked now, in list order.
    QList<int> granted;
    for (int row = 0; row < CheckListBoxFrais->count(); ++row) {
        const QListWidgetItem* item = CheckListBoxFrais->item(row);
        if (item->checkState() == Qt::Checked)
            granted.append(item->data(feeRole).value<std::shared_ptr<TCFrais>>()->GetId());
    }
    std::optional<RecordAsRead> lu = m_lue;
    std::optional<AuthVersement::SecondPerson> second;
    try {
        // No read is kept because the last refresh failed, so the grants are read now and the save
        // still has something to compare with.
        if (!lu)
            lu = AuthVersement::Lire(utilisateur->GetLogin());
        second = secondPersonFor(*lu, granted);
    } catch (const AppError& error) {
        RefuseInput(error.message(), MessageKind::Error, this);
        return;
    }
    // No answer means the save was refused and the user has already been told.
    if (!second)
        return;
    const auto save = [&] { AuthVersement::Enregistrer(*lu, granted, m_session.Login, *second); };
    // On failure the list is reread from the server before the user goes on.
    if (!SaveFromForm(save, {QStringLiteral("Une erreur est survenue. Opération annulée.\r"), this,
                             MessageKind::Error, {}, &m_fields, [this] { RefreshListBox(); }}))
        return;
    PlaySuccessSound();
    // The form stays open: its next save compares with what was just written.
    RunGuarded(this, [this] {
        RefreshListBox();
        // Remember is called after the reread, so the fresh ticks become the new unchanged state.
        m_fields.Remember();
    });
}

#include "moc_UniteAuthVersement.cpp"
