/*
 * Looks up the marks that payment or cancellation work left on receipts in the year database, so a
 * workstation whose reply was lost can tell whether that work was committed. Both reads take
 * shared locks on the rows they find.
 */
#include "fees/payments/engine/ReceiptMarks.h"

#include "data/KVDataModuleU.h"

namespace LostReplyOutcome {

QHash<QString, QString> ReceiptsMarked(const QStringList& marks)
{
    QHash<QString, QString> numbers;
    // An empty list returns at once, since the IN list would otherwise be empty.
    if (marks.isEmpty())
        return numbers;
    const SqlResult rows = KVDataModule->Year().run(
        QStringLiteral("SELECT marque, numero FROM recu WHERE marque IN (%1) LOCK IN SHARE MODE")
            .arg(Placeholders(int(marks.size()))),
        QVariantList(marks.begin(), marks.end()));
    for (int row = 0; row < rows.size(); ++row)
        numbers.insert(rows.text(row, QStringLiteral("marque")), rows.text(row, QStringLiteral("numero")));
    return numbers;
}

bool CancellationMarked(const QString& numeroRecu, const QString& mark)
{
    const SqlResult row = KVDataModule->Year().run(
        QStringLiteral("SELECT marque_annulation FROM recu WHERE numero = ? LOCK IN SHARE MODE"), {numeroRecu});
    return !row.isEmpty() && row.text(QStringLiteral("marque_annulation")) == mark;
}

} // namespace LostReplyOutcome
