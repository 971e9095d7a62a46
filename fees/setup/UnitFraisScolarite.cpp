/*
 * Builds the fee creation form and turns what is typed into a new fee with its instalments. The
 * fee's fields sit at the top. The instalment list sits on a panel placed below the buttons, and
 * it comes into view only when ticking "Plusieurs tranches" makes the form taller. Instalments are
 * added through TFormInsereTranche, which hands each one back to appendTranche, and
 * TranchesListees reads them back from the list's item data. A save checks the label, priority and
 * amount, gathers either the single due date or the listed instalments, creates the fee only if
 * its label is not already taken, then empties the form for the next fee.
 */
#include "fees/setup/UnitFraisScolarite.h"
#include "forms/ColumnLimits.h"
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "forms/FeeNumberEdit.h"
#include "fees/setup/FeeSetupChecks.h"
#include "fees/setup/FeeSetupModal.h"
#include "forms/FormSave.h"
#include "forms/FeeSetupTexts.h"
#include "forms/FeeSetupWidgets.h"
#include "fees/setup/UnitInsereTranche.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include <QLabel>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The panel starts at y 238, just past the 236 of one instalment, so it lies outside the form. At
// a height of 427 it shows down to 238 + 184 = 422.
constexpr int formWidth = 420;
constexpr int heightOneInstalment = 236;
constexpr int heightSeveralInstalments = 427;
// The amount and the due date are kept beside their texts, never read back from them.
constexpr int valueRole = Qt::UserRole;

// Put before the error's text when the creation fails inside SaveFromForm.
const QString saveFailedPrefix = QStringLiteral("Opération annulée, une erreur s'est produite\r\n");

// Fixed position and size in the parent's coordinates; 24 is the height of one line of input.
void place(QWidget* widget, int x, int y, int width, int height = 24)
{
    widget->setGeometry(x, y, width, height);
}

} // namespace

// Widgets are placed at fixed positions. The guard watches the fee's fields and the instalment
// list, so it is made only after buildTrancheList has created that list.
TFormFraisScolarite::TFormFraisScolarite(QString login, QWidget* parent) : QDialog(parent), m_login(std::move(login)), m_save(this)
{
    setObjectName(QStringLiteral("FormFraisScolarite"));
    place(NewFeeLabel(this, QStringLiteral("Libellé :")), 12, 14, 160);
    EditLibelle = NewFeeEdit(this, QStringLiteral("EditLibelle"), 100);
    LimitToColumn(EditLibelle, QStringLiteral("frais.libelle"));
    place(EditLibelle, 176, 12, 230);
    place(NewFeeLabel(this, QStringLiteral("Priorité :")), 12, 44, 160);
    // 2147483647 is the largest 32-bit int, the type the priority is converted to when the fee is
    // created in save.
    JvValidateEditPriorite =
        new TFeeNumberEdit(this, QStringLiteral("JvValidateEditPriorite"), 0, true, 2147483647LL);
    LimitToColumn(JvValidateEditPriorite, QStringLiteral("frais.priorite"));
    // Starting values of a first fee; after each save, prepareNextFee keeps the priority typed but
    // clears the amount.
    JvValidateEditPriorite->setText(QStringLiteral("1"));
    place(JvValidateEditPriorite, 176, 42, 80);
    place(NewFeeLabel(this, QStringLiteral("Montant :")), 12, 74, 160);
    JvValidateEditMontant = new TFeeNumberEdit(this, QStringLiteral("JvValidateEditMontant"), 2, false);
    LimitToColumn(JvValidateEditMontant, QStringLiteral("frais.montant"));
    JvValidateEditMontant->setText(QStringLiteral("10000"));
    place(JvValidateEditMontant, 176, 72, 130);
    place(NewFeeLabel(this, QStringLiteral("Date limite de Payement :")), 12, 104, 160);
    DateTimePickerDelaispayement = NewFeeDatePicker(this, QStringLiteral("DateTimePickerDelaispayement"));
    place(DateTimePickerDelaispayement, 176, 102, 130);
    CheckBoxPlusieursTranche =
        NewFeeCheckBox(this, QStringLiteral("CheckBoxPlusieursTranche"), QStringLiteral("Plusieurs tranches"));
    place(CheckBoxPlusieursTranche, 176, 134, 200);
    BitBtnEnregistrer = NewFeeButton(this, QStringLiteral("BitBtnEnregistrer"), QStringLiteral("&Enregistrer"));
    place(BitBtnEnregistrer, 176, 180, 110, 30);
    BitBtnFermer = NewFeeButton(this, QStringLiteral("BitBtnFermer"), QStringLiteral("&Fermer"));
    place(BitBtnFermer, 296, 180, 110, 30);
    buildTrancheList();
    resize(formWidth, heightOneInstalment);
    m_unsaved = new UnsavedWorkGuard(
        this, UnsavedWorkGuard::OfWidgets({EditLibelle, JvValidateEditPriorite, JvValidateEditMontant,
                                           DateTimePickerDelaispayement, StringGridTranches}));

    connect(CheckBoxPlusieursTranche, &QCheckBox::clicked, this, [this] { CheckBoxPlusieursTrancheClick(); });
    connect(BitBtnAjouterTranche, &QPushButton::clicked, this, [this] { BitBtnAjouterTrancheClick(); });
    connect(BitBtnRetirerTranche, &QPushButton::clicked, this, [this] { BitBtnRetirerTrancheClick(); });
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, [this] { BitBtnEnregistrerClick(); });
    // Fermer is handed to the guard instead of being connected straight to close().
    UnsavedWorkGuard::CloseOnClick(BitBtnFermer, this);
}

void TFormFraisScolarite::buildTrancheList()
{
    // Below the buttons: in view only while the form is tall enough.
    PanelTranches = new QFrame(this);
    PanelTranches->setObjectName(QStringLiteral("PanelTranches"));
    PanelTranches->setFrameShape(QFrame::StyledPanel);
    // 404 wide inside the 420 form; the grid inside the panel is 8 narrower again.
    place(PanelTranches, 8, 238, formWidth - 16, 184);
    StringGridTranches = new QTableWidget(PanelTranches);
    StringGridTranches->setObjectName(QStringLiteral("StringGridTranches"));
    // No cell is edited in place: rows change only through appendTranche, the remove button and
    // resetTrancheList.
    StringGridTranches->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridTranches->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridTranches->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridTranches->verticalHeader()->setVisible(false);
    StringGridTranches->verticalHeader()->setDefaultSectionSize(22);
    place(StringGridTranches, 4, 4, formWidth - 24, 140);
    BitBtnAjouterTranche = NewFeeButton(PanelTranches, QStringLiteral("BitBtnAjouterTranche"), QStringLiteral("&Ajouter"));
    place(BitBtnAjouterTranche, 4, 150, 100, 30);
    BitBtnRetirerTranche = NewFeeButton(PanelTranches, QStringLiteral("BitBtnRetirerTranche"), QStringLiteral("&Retirer"));
    place(BitBtnRetirerTranche, 112, 150, 100, 30);
    resetTrancheList();
    // The list and its two buttons start disabled because the box starts unticked.
    StringGridTranches->setEnabled(false);
    BitBtnAjouterTranche->setEnabled(false);
    BitBtnRetirerTranche->setEnabled(false);
}

void TFormFraisScolarite::resetTrancheList()
{
    // Titles in the header, then the empty entry row that receives the next instalment.
    StringGridTranches->clear();
    // clear() removes the items and header titles but keeps the counts, so both are set again; one
    // row left means no instalment is listed.
    StringGridTranches->setColumnCount(3);
    StringGridTranches->setRowCount(1);
    StringGridTranches->setHorizontalHeaderLabels(
        {QStringLiteral("Tranche"), QStringLiteral("Montant"), QStringLiteral("Délais de payement")});
    StringGridTranches->setColumnWidth(0, 80);
    StringGridTranches->setColumnWidth(1, 140);
    StringGridTranches->setColumnWidth(2, 150);
    // The cursor sits on the entry row, where appendTranche writes next.
    StringGridTranches->setCurrentCell(0, 0);
}

void TFormFraisScolarite::Prepare()
{
    // Only the instalment part and the due date are reset here; the label, priority and amount
    // keep what they hold.
    CheckBoxPlusieursTranche->setChecked(false);
    resize(formWidth, heightOneInstalment);
    DateTimePickerDelaispayement->setEnabled(true);
    // The server's date, while collectTranches checks a single due date against the workstation's
    // current date.
    DateTimePickerDelaispayement->setDate(GetServerDateTime().date());
    resetTrancheList();
    setWindowTitle(FeeSetupCaption(QStringLiteral(" - Enregistrer de nouveaux frais")));
}

int TFormFraisScolarite::NombreTranches() const
{
    // The entry row is not counted: with rowCount 3, two instalments are listed.
    return StringGridTranches->rowCount() - 1;
}

QList<TrancheSaisie> TFormFraisScolarite::TranchesListees() const
{
    QList<TrancheSaisie> tranches;
    // Rows are read in list order, so the last one read is the latest added, whose date
    // BitBtnAjouterTrancheClick takes as the next minimum.
    for (int row = 0; row < NombreTranches(); ++row) {
        TrancheSaisie tranche;
        // The values come from valueRole, never parsed from the displayed text; appendTranche
        // fills all three cells of every listed row.
        tranche.montant = StringGridTranches->item(row, 1)->data(valueRole).toLongLong();
        tranche.dateLimite = StringGridTranches->item(row, 2)->data(valueRole).toDate();
        tranches.append(tranche);
    }
    return tranches;
}

void TFormFraisScolarite::CheckBoxPlusieursTrancheClick()
{
    const bool several = CheckBoxPlusieursTranche->isChecked();
    // Ticking with an invalid amount stops here, after montantValide has told the user, so the
    // list stays disabled. Unticking needs no valid amount.
    if (several && !montantValide())
        return;
    // The listed instalments stay while the box is unticked; a save then ignores them.
    StringGridTranches->setEnabled(several);
    BitBtnAjouterTranche->setEnabled(several);
    BitBtnRetirerTranche->setEnabled(several);
    // Either one due date or a list: the single date picker is usable only while the box is
    // unticked.
    DateTimePickerDelaispayement->setEnabled(!several);
    resize(formWidth, several ? heightSeveralInstalments : heightOneInstalment);
}

void TFormFraisScolarite::BitBtnAjouterTrancheClick()
{
    // The proposed amount below is derived from the fee's amount, so that amount must be valid
    // first.
    if (!montantValide())
        return;
    const QList<TrancheSaisie> listed = TranchesListees();
    TFormInsereTranche dialog(this);
    // The first instalment may not fall before today; each later one may not fall before the last
    // listed one's date.
    dialog.dateMin = listed.isEmpty() ? QDate::currentDate() : listed.last().dateLimite;
    dialog.EditOrdre->setText(QStringLiteral("Tranche ") + QString::number(listed.size() + 1));
    // The proposed amount is the fee's amount minus what is already listed: a fee of 60 000,00
    // with 25 000,00 listed proposes 35 000,00. It is zero or below when the listed amounts
    // already reach or pass the fee's amount.
    dialog.MontantMax = JvValidateEditMontant->Scaled() - CatalogueFrais::SommeTranches(listed);
    dialog.JvValidateEditMontant->SetScaled(dialog.MontantMax);
    dialog.DateTimePickerDelaispayement->setDate(dialog.dateMin);
    // The dialog calls this only once its own checks pass.
    dialog.AjouterTranche = [this](const QString& ordre, Cents montant, const QDate& dateLimite) {
        appendTranche(ordre, montant, dateLimite);
    };
    dialog.setWindowTitle(FeeSetupCaption(QStringLiteral(" -- Ajouter une nouvelle tranche")));
    ShowFeeSetupModal(dialog);
}

void TFormFraisScolarite::appendTranche(const QString& ordre, Cents montant, const QDate& dateLimite)
{
    // The new instalment goes into the current entry row, then one more row becomes the new entry
    // row. From rowCount 1, row 0 is filled and rowCount becomes 2, so NombreTranches() gives 1.
    const int row = NombreTranches();
    StringGridTranches->setItem(row, 0, new QTableWidgetItem(ordre));
    // Written as every other screen writes an amount: 50 000,00.
    auto* amount = new QTableWidgetItem(FeeAmountText(montant));
    // The raw cents are kept beside the formatted text for TranchesListees.
    amount->setData(valueRole, montant);
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StringGridTranches->setItem(row, 1, amount);
    auto* date = new QTableWidgetItem(FeeDateText(dateLimite));
    date->setData(valueRole, dateLimite);
    StringGridTranches->setItem(row, 2, date);
    StringGridTranches->setRowCount(row + 2);
    StringGridTranches->setCurrentCell(row + 1, 0);
}

void TFormFraisScolarite::BitBtnRetirerTrancheClick()
{
    const int selected = StringGridTranches->currentRow();
    // Nothing happens without a selection, or when the selection is the empty entry row, whose
    // index equals NombreTranches().
    if (NombreTranches() < 1 || selected < 0 || selected >= NombreTranches())
        return;
    // The labels are not renumbered: the stored order is the position in the list.
    StringGridTranches->removeRow(selected);
    // The cursor returns to the entry row after the removal.
    StringGridTranches->setCurrentCell(NombreTranches(), 0);
}

bool TFormFraisScolarite::montantValide()
{
    // Shows "Montant Invalide" and returns false when the edit's value does not pass.
    return CheckFeeNumber(JvValidateEditMontant, QStringLiteral("Montant Invalide"), this);
}

bool TFormFraisScolarite::collectTranches(QList<TrancheSaisie>& tranches)
{
    const Cents montant = JvValidateEditMontant->Scaled();
    // With one instalment, the whole amount falls due on the picker's date, which may not be
    // before today.
    if (!CheckBoxPlusieursTranche->isChecked()) {
        if (!CheckFeeDueDate(DateTimePickerDelaispayement, QDate::currentDate(), this))
            return false;
        tranches = {TrancheSaisie{montant, DateTimePickerDelaispayement->date()}};
        return true;
    }
    // With several, the instalments are exactly those listed, taken in list order.
    tranches = TranchesListees();
    // Compared in cents: 59,999 listed for a fee of 60,000 is refused.
    if (CatalogueFrais::SommeTranches(tranches) != montant) {
        MessageDialogs::Plain(QStringLiteral("La somme des tranches est différentes de ") + FeeAmountText(montant),
                              this);
        return false;
    }
    return true;
}

void TFormFraisScolarite::BitBtnEnregistrerClick()
{
    // The message is built from the label at the click, before the save runs and empties the
    // field.
    const QString libelle = EditLibelle->text().trimmed();
    m_save.Run(TypedWorkSave::Work::Of([this] { return save(); }, [this] { showSaved(); },
                                       QStringLiteral("le frais « %1 » est enregistré.").arg(libelle)));
}

bool TFormFraisScolarite::save()
{
    // Checks run in this order and stop at the first refusal, each telling the user: label and
    // priority, then amount, then instalments.
    if (!CheckFeeLabelAndPriority(EditLibelle, JvValidateEditPriorite, this) || !montantValide())
        return false;
    QList<TrancheSaisie> tranches;
    if (!collectTranches(tranches))
        return false;
    bool taken = false;
    // The label check runs inside the same work as the creation, so a label taken since the form
    // was opened is caught right before creating.
    const auto create = [&] {
        taken = CatalogueFrais::LibelleExiste(EditLibelle->text());
        if (!taken)
            CatalogueFrais::Creer(m_login, EditLibelle->text(), JvValidateEditMontant->Scaled(),
                                  int(JvValidateEditPriorite->Scaled()), tranches);
    };
    if (!SaveFromForm(create, {.errorPrefix = saveFailedPrefix,
                               .parent = this,
                               .duplicateRefusal = TakenFeeLabelRefusal(EditLibelle)}))
        return false;
    // A taken label is not a failure of SaveFromForm: the work ran without creating anything, so
    // the refusal is told here and the save reports false.
    if (taken)
        RefuseTakenFeeLabel(EditLibelle, this);
    return !taken;
}

void TFormFraisScolarite::showSaved()
{
    PlaySuccessSound();
    // The guard is marked saved only after the fields are emptied for the next fee.
    prepareNextFee();
    m_unsaved->MarkSaved();
}

void TFormFraisScolarite::prepareNextFee()
{
    // The priority keeps its text: fees are often entered in one priority.
    EditLibelle->clear();
    JvValidateEditMontant->clear();
    resetTrancheList();
    CheckBoxPlusieursTranche->setChecked(false);
    // Called with the box unticked, so no amount check runs on the emptied amount; it disables the
    // list and shrinks the form back to one instalment.
    CheckBoxPlusieursTrancheClick();
}

#include "moc_UnitFraisScolarite.cpp"
