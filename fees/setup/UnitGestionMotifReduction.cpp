/*
 * Lists the reduction reasons matching a name search and runs the create, edit and delete commands
 * on them, refreshing the list after each. The list comes from GestionMotifReduction::Liste
 * filtered by the search text. refreshOrTell wraps that load so a database error closes the grid
 * and is shown, not propagated. Editing goes through TFormEditMotifReduction, which reads the
 * chosen reason again itself. Deletion goes through DeleteFromList, which checks whether the
 * reason is in use before asking to confirm.
 */
#include "fees/setup/UnitGestionMotifReduction.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/CVFonctions.h"
#include "data/SetupRights.h"
#include "data/entities/UnitCMotifReduction.h"
#include "forms/FeeNumberEdit.h"
#include "forms/FeeSetupGrid.h"
#include "fees/setup/FeeSetupModal.h"
#include "forms/FeeSetupTexts.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/ListDeletion.h"
#include "fees/setup/GestionMotifReduction.h"
#include "fees/setup/UnitEditMotifReduction.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"

#include <QLabel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormGestionMotifReduction::TFormGestionMotifReduction(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormGestionMotifReduction"));
    EditRecherche = NewFeeEdit(this, QStringLiteral("EditRecherche"), 100);
    UnsavedWorkGuard::NotWork(EditRecherche);  // a search: no work to keep
    DBGrid1 = new TFeeSetupGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->SetColumns({{QStringLiteral("motif"), QStringLiteral("Motif Réduction"), 220},
                         {QStringLiteral("typeReduction"), QStringLiteral("Type réduction"), 130},
                         {QStringLiteral("valeurReduction"), QStringLiteral("Valeur réduction"), 110,
                          TFeeSetupGrid::Format::General}});
    BitBtnNouveau = NewFeeButton(this, QStringLiteral("BitBtnNouveau"), QStringLiteral("Nouveau"));
    BitBtnModifier = NewFeeButton(this, QStringLiteral("BitBtnModifier"), QStringLiteral("Modifier"));
    BitBtnSupprimer = NewFeeButton(this, QStringLiteral("BitBtnSupprimer"), QStringLiteral("Supprimer"));
    BitBtn5 = NewFeeButton(this, QStringLiteral("BitBtn5"), QStringLiteral("Fermer"));

    auto* search = new QHBoxLayout;
    search->addWidget(NewFeeLabel(this, QStringLiteral("Nom :")));
    search->addWidget(EditRecherche, 1);
    QHBoxLayout* buttons = NewFeeButtonRow({BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtn5});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);
    resize(520, 400);

    // The search applies when the user asks for it (Enter) and at every refresh.
    connect(EditRecherche, &QLineEdit::returnPressed, this, [this] { refreshOrTell(); });
    connect(BitBtnNouveau, &QPushButton::clicked, this, [this] { BitBtnNouveauClick(); });
    connect(BitBtnModifier, &QPushButton::clicked, this, [this] { BitBtnModifierClick(); });
    connect(BitBtnSupprimer, &QPushButton::clicked, this, [this] { BitBtnSupprimerClick(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { close(); });
}

void TFormGestionMotifReduction::Prepare()
{
    EditRecherche->clear();
    // Called directly, not through refreshOrTell, so a loading error here reaches the caller of
    // Prepare.
    Rafraichirtab();
    // The three commands follow one right; the search and Fermer stay usable for any user.
    for (QPushButton* button : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer})
        button->setEnabled(SetupRights::MayChange(m_session, SetupRights::Reductions));
    setWindowTitle(FeeSetupCaption(QStringLiteral(" - Paramétrer les modtifs de réduction")));
}

void TFormGestionMotifReduction::Rafraichirtab()
{
    // The search text is read at each load, so every refresh keeps the filter last typed, even
    // when Enter was not pressed.
    DBGrid1->Load(GestionMotifReduction::Liste(EditRecherche->text()));
}

void TFormGestionMotifReduction::refreshOrTell()
{
    try {
        Rafraichirtab();
    } catch (const AppError& error) {
        // The grid is closed so it shows no rows from before the failed load.
        DBGrid1->Close();
        MessageDialogs::Error(error.message(), this);
    }
}

void TFormGestionMotifReduction::BitBtnNouveauClick()
{
    // The editor stays open after each new reason it saves, so it refreshes this list itself
    // through RafraichirListe; the refresh after it closes follows the last one.
    TFormEditMotifReduction editor(m_session, this);
    editor.EditMotifReduction->clear();
    editor.ComboBox1->setCurrentIndex(0);
    editor.JvValidateEdit1->setText(QStringLiteral("0"));
    editor.RafraichirListe = [this] { refreshOrTell(); };
    editor.setWindowTitle(FeeSetupCaption(QStringLiteral(" -- Ajouter un motif de réduction")));
    ShowFeeSetupModal(editor);
    refreshOrTell();
}

void TFormGestionMotifReduction::BitBtnModifierClick()
{
    // With nothing listed there is no id to open, and unlike deletion nothing is said.
    if (DBGrid1->IsEmpty())
        return;
    try {
        TFormEditMotifReduction editor(m_session, this);
        // Charger reads the reason as stored now. False means it is gone, and the refresh drops it
        // from the list.
        if (!editor.Charger(DBGrid1->Value(QStringLiteral("id_motifReduction")).toInt())) {
            refreshOrTell();
            return;
        }
        editor.RafraichirListe = [this] { refreshOrTell(); };
        editor.setWindowTitle(FeeSetupCaption(QStringLiteral(" -- Modifier un motif de réduction")));
        ShowFeeSetupModal(editor);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
    refreshOrTell();
}

void TFormGestionMotifReduction::BitBtnSupprimerClick()
{
    if (DBGrid1->IsEmpty()) {
        MessageDialogs::Plain(QStringLiteral("Aucun motif sélectionné."), this);
        return;
    }
    // The id and name are read from the row shown now, before any dialog opens.
    const int id = DBGrid1->Value(QStringLiteral("id_motifReduction")).toInt();
    const QString motif = DBGrid1->Text(QStringLiteral("motif"));
    // Said before asking to confirm, and again when a reduction was given
    // with it from another workstation meanwhile.
    const auto refuseUsed = [this] {
        MessageDialogs::Plain(QStringLiteral("Impossible de supprimer ce motif de réduction, "
                                             "il a déjé appliqué a certains frais."),
                              this);
    };
    const ListDeletion deletion{
        .inUse = [&] { return GestionMotifReduction::EstUtilise(id); },
        .question = QStringLiteral("Êtes-vous sûr de vouloir supprimer le motif de réduction \"") + motif
                    + QStringLiteral("\" ?"),
        .remove =
            [&] {
                // The row shown is converted to the reason's listed form and removed under the
                // session's user.
                return GestionMotifReduction::Supprimer(GestionMotifReduction::CommeListe(DBGrid1->ShownRow()),
                                                        m_session);
            },
        .refuseInUse = refuseUsed,
        .failureSoundOnNo = true};
    const FormSaveFailure told{.errorPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"),
                               .parent = this,
                               .afterFailure = [this] { refreshOrTell(); }};
    // Any outcome but NotDeleted changes what the list should show, so it is reloaded.
    if (DeleteFromList(deletion, told) != ListDeletionOutcome::NotDeleted)
        refreshOrTell();
}

#include "moc_UnitGestionMotifReduction.cpp"
