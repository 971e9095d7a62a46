/*
 * Reads the fees linked to levels from the year's database and loads them into the dialogs' combo
 * boxes and check lists. Each item stores its fee as a shared TCFrais, so the fee can be read back
 * from the item without another query. TickedFees, AllTicked and TickAll all work on the check
 * state of the list's items.
 */
#include "fees/payments/reports/FeeChoiceLists.h"

#include "data/KVDataModuleU.h"
#include "data/entities/UniteCFrais.h"
#include "data/ui/EntityCombos.h"

#include <QComboBox>
#include <QListWidget>

QList<TCFrais> FraisLiesAuxNiveaux(const QString& codeNiveau, FeeOrder order)
{
    // DISTINCT is needed because, with no level given, a fee linked to several levels would repeat
    // once per FRAIS_NIVEAU row.
    QString sql = QStringLiteral("SELECT DISTINCT F.ID, F.Libelle, F.Montant, F.Priorite\n"
                                 "FROM Frais F INNER JOIN FRAIS_NIVEAU FN ON FN.id_frais = F.id");
    QVariantList values;
    // With an empty code, every fee linked to at least one level is kept; the inner join leaves
    // out fees with no link.
    if (!codeNiveau.isEmpty()) {
        sql += QStringLiteral("\nWHERE FN.code_niveau = ?");
        values.append(codeNiveau);
    }
    // F.ID closes both orders, so fees with the same label (and the same priority) keep a fixed
    // order.
    sql += order == FeeOrder::ParLibelle ? QStringLiteral("\nORDER BY Libelle asc, F.ID asc")
                                         : QStringLiteral("\nORDER BY priorite DESC, Libelle ASC, F.ID asc");
    const SqlResult rows = KVDataModule->Year().run(sql, values);
    QList<TCFrais> frais;
    for (int row = 0; row < rows.size(); ++row)
        frais.append(TCFrais(rows.value(row, QStringLiteral("ID")).toInt(), rows.text(row, QStringLiteral("Libelle")),
                             rows.value(row, QStringLiteral("Montant")).toDouble(),
                             rows.value(row, QStringLiteral("Priorite")).toInt()));
    return frais;
}

void LoadFeeCombo(QComboBox* combo, const QList<TCFrais>& frais)
{
    combo->clear();
    for (const TCFrais& fee : frais)
        Entity::AddItem(combo, fee.GetLibelle(), std::make_shared<TCFrais>(fee));
    Entity::SelectFirstItem(combo);
}

void LoadFeeCheckList(QListWidget* list, const QList<TCFrais>& frais, bool ticked)
{
    list->clear();
    for (const TCFrais& fee : frais) {
        auto* item = new QListWidgetItem(fee.GetLibelle(), list);
        // The checkable flag is added to the item's existing flags instead of replacing them.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, QVariant::fromValue(std::make_shared<TCFrais>(fee)));
    }
}

QList<TCFrais> TickedFees(const QListWidget* list)
{
    QList<TCFrais> frais;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            frais.append(*list->item(i)->data(Qt::UserRole).value<std::shared_ptr<TCFrais>>());
    return frais;
}

bool AllTicked(const QListWidget* list)
{
    // This compares counts, so an empty list counts as all ticked (0 == 0).
    return TickedFees(list).size() == list->count();
}

void TickAll(QListWidget* list, bool ticked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}
