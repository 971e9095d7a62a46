#include "data/writes/StudentValidReceipts.h"

#include "data/KVDataModuleU.h"
#include "platform/sql/SqlRunner.h"

namespace {

// A whole amount with a space between thousands, as the receipts print it;
// the cents after a comma when there are any.
QString amountText(qint64 cents)
{
    const QString units = QString::number(cents / 100);
    QString grouped;
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (i > 0 && (units.size() - i) % 3 == 0)
            grouped += QLatin1Char(' ');
        grouped += units.at(i);
    }
    if (cents % 100 != 0)
        grouped += QStringLiteral(",%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    return grouped;
}

// What the deletion of the first of `matricules` (in their order) holding
// valid receipts is refused with; empty when none holds any. One reading for
// them all, `lock` appended.
QString refusal(const QStringList& matricules, const QString& lock)
{
    if (matricules.isEmpty())
        return {};
    QVariantList keys;
    for (const QString& matricule : matricules)
        keys.append(matricule);
    const SqlResult receipts = KVDataModule->Year().run(
        QStringLiteral("SELECT mat_eleve, numero, ROUND(montant_du_versement * 100) AS centimes FROM recu "
                       "WHERE mat_eleve IN (")
            + Placeholders(int(keys.size())) + QStringLiteral(") AND etat = 'V' ORDER BY numero") + lock,
        keys);
    for (const QString& matricule : matricules) {
        QStringList numeros;
        qint64 total = 0;
        for (int row = 0; row < receipts.size(); ++row) {
            if (receipts.text(row, QStringLiteral("mat_eleve")).compare(matricule, Qt::CaseInsensitive) != 0)
                continue;
            numeros.append(receipts.text(row, QStringLiteral("numero")));
            total += receipts.value(row, QStringLiteral("centimes")).toLongLong();
        }
        if (numeros.isEmpty())
            continue;
        return QStringLiteral("Impossible de supprimer l'élève %1 : il détient %2 (N° %3), pour un total de %4.\r\n"
                              "Annulez d'abord ces reçus (Scolarité > Versement > Consulter) ou suspendez l'élève.")
            .arg(matricule,
                 numeros.size() > 1 ? QStringLiteral("%1 reçus valides").arg(numeros.size())
                                    : QStringLiteral("un reçu valide"),
                 numeros.join(QStringLiteral(", ")), amountText(total));
    }
    return {};
}

} // namespace

void StudentHoldsValidReceipts::RefuseDeletion(const QString& matricule)
{
    const QString message = refusal({matricule}, QStringLiteral(" LOCK IN SHARE MODE"));
    if (!message.isEmpty())
        throw StudentHoldsValidReceipts(message);
}

QString StudentHoldsValidReceipts::RefusalBeforeAsking(const QStringList& matricules)
{
    return refusal(matricules, QString());
}
