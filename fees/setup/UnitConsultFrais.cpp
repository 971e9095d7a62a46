/*
 * Shows the fee catalogue in DBGrid1 and the instalments of the selected fee in DBGrid2. It opens
 * the dialogs that create and rename fees, and deletes them. Each command ends by reloading the
 * list, and the grid's RecordChanged signal then reloads the instalments for the current row.
 * OuvrirListeFrais lets AppError through. reopenOrTell catches it and shows it, so it can serve as
 * a failure callback.
 */
#include "fees/setup/UnitConsultFrais.h"
#include "data/CVFonctions.h"
#include "fees/setup/CatalogueFrais.h"
#include "forms/FeeNumberEdit.h"
#include "forms/FeeSetupGrid.h"
#include "fees/setup/FeeSetupModal.h"
#include "forms/FormSave.h"
#include "forms/ListDeletion.h"
#include "forms/FeeSetupTexts.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/FormWidgets.h"
#include "fees/setup/UniteModifLibelleFrais.h"
#include "fees/setup/UnitFraisScolarite.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString consultFailurePrefix = QStringLiteral("Opération annulée, une erreur s'est produite\r\n");

// The group is parented to the dialog, so Qt deletes it with the dialog.
QGroupBox* groupAround(QWidget* parent, const QString& name, const QString& title, QWidget* content)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

} // namespace

TFormConsultFrais::TFormConsultFrais(QString login, QWidget* parent) : QDialog(parent), m_login(std::move(login))
{
    setObjectName(QStringLiteral("FormConsultFrais"));
    DBGrid1 = new TFeeSetupGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->SetColumns({{QStringLiteral("Libelle"), QStringLiteral("Libellé"), 250},
                         {QStringLiteral("Montant"), QStringLiteral("Montant"), 130,
                          TFeeSetupGrid::Format::Amount},
                         {QStringLiteral("Priorite"), QStringLiteral("Priorité"), 70,
                          TFeeSetupGrid::Format::Number}});
    DBGrid2 = new TFeeSetupGrid(this, QStringLiteral("DBGrid2"));
    DBGrid2->SetColumns({{QStringLiteral("ordre"), QStringLiteral("Ordre"), 60, TFeeSetupGrid::Format::Number},
                         {QStringLiteral("montant"), QStringLiteral("Montant"), 130,
                          TFeeSetupGrid::Format::Amount},
                         {QStringLiteral("date_limite_payement"), QStringLiteral("Délais de payement"), 130,
                          TFeeSetupGrid::Format::Date}});
    GroupBoxFrais = groupAround(this, QStringLiteral("GroupBoxFrais"), QStringLiteral("Liste des Frais"), DBGrid1);
    GroupBoxTranches =
        groupAround(this, QStringLiteral("GroupBoxTranches"), QStringLiteral("Liste des tranches"), DBGrid2);
    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Nouveau"));
    BitBtn4 = NewFeeButton(this, QStringLiteral("BitBtn4"), QStringLiteral("&Modifier"));
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Supprimer"));
    BitBtn3 = NewFeeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("&Fermer"));

    QHBoxLayout* buttons = NewFeeButtonRow({BitBtn1, BitBtn4, BitBtn2, BitBtn3});
    auto* layout = new QVBoxLayout(this);
    // Stretch factors 3 and 2 give the fee list three fifths of any extra height.
    layout->addWidget(GroupBoxFrais, 3);
    layout->addWidget(GroupBoxTranches, 2);
    layout->addLayout(buttons);
    resize(520, 520);

    connect(DBGrid1, &TFeeSetupGrid::RecordChanged, this, [this] { ClientDataSet1AfterScroll(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { close(); });
}

void TFormConsultFrais::OuvrirListeFrais()
{
    DBGrid1->Load(CatalogueFrais::ListeFrais());
}

void TFormConsultFrais::ClientDataSet1AfterScroll()
{
    // An empty list closes the instalment grid, so it never shows the instalments of a fee that is
    // no longer listed.
    if (DBGrid1->IsEmpty()) {
        DBGrid2->Close();
        return;
    }
    try {
        DBGrid2->Load(CatalogueFrais::Tranches(DBGrid1->Value(QStringLiteral("Id")).toInt()));
    } catch (const AppError& error) {
        // A failed load also closes the grid rather than leaving another fee's instalments in
        // view. The error is shown here instead of escaping the signal handler.
        DBGrid2->Close();
        MessageDialogs::Error(error.message(), this);
    }
}

void TFormConsultFrais::BitBtn1Click()
{
    try {
        // The list is reloaded whether or not a fee was created. An AppError from Prepare, the
        // modal or the reload is shown, not raised.
        TFormFraisScolarite form(m_login, this);
        form.Prepare();
        ShowFeeSetupModal(form);
        OuvrirListeFrais();
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

void TFormConsultFrais::BitBtn4Click()
{
    if (DBGrid1->IsEmpty())
        return;
    TModifLibelleFrais dialog(m_login, this);
    // When loading the fee fails, OpenRecordOrTell is given reopenOrTell to run and this returns
    // without showing the dialog.
    if (!OpenRecordOrTell([&] { dialog.Charger(DBGrid1->Value(QStringLiteral("Id")).toInt()); },
                          [this] { reopenOrTell(); }, this))
        return;
    dialog.setWindowTitle(FeeSetupCaption(QStringLiteral(" -- Modification du Frais")));
    ShowFeeSetupModal(dialog);
    // Reloaded after the dialog closes, whatever its outcome, so a renamed label appears.
    reopenOrTell();
}

void TFormConsultFrais::BitBtn2Click()
{
    if (DBGrid1->IsEmpty())
        return;
    // The lambdas capture by reference. remove reads DBGrid1->ShownRow() only when DeleteFromList
    // calls it.
    const int idFrais = DBGrid1->Value(QStringLiteral("Id")).toInt();
    // A cancelled link counts too: receipt lines may still point to it.
    const ListDeletion deletion{
        .inUse = [&] { return CatalogueFrais::EstUtilise(idFrais); },
        .question = QStringLiteral("Etes-vous certain de vouloir supprimer ce frais?"),
        .remove = [&] { return CatalogueFrais::Supprimer(m_login, CatalogueFrais::CommeListe(DBGrid1->ShownRow())); },
        .refuseInUse = [this] { refuseUsedFee(); }};
    const ListDeletionOutcome outcome = DeleteFromList(
        deletion, {.errorPrefix = consultFailurePrefix, .parent = this, .afterFailure = [this] { reopenOrTell(); }});
    // NotDeleted returns without reloading. Any other outcome reloads the list, with the success
    // sound only for Deleted.
    if (outcome == ListDeletionOutcome::NotDeleted)
        return;
    if (outcome == ListDeletionOutcome::Deleted)
        PlaySuccessSound();
    reopenOrTell();
}

void TFormConsultFrais::refuseUsedFee()
{
    MessageDialogs::Plain(QStringLiteral("Ce frais est associé à un niveau.\r\n"
                                         "Veuillez d'abord modifier le paramètrage des frais par niveau"),
                          this);
}

void TFormConsultFrais::reopenOrTell()
{
    try {
        OuvrirListeFrais();
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

#include "moc_UnitConsultFrais.cpp"
