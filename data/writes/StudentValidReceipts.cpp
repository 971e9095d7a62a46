#include "data/writes/StudentValidReceipts.h"

#include "data/KVDataModuleU.h"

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

} // namespace

namespace {

// What the deletion of a student holding valid receipts is refused with
// (empty when he holds none), his receipts read with `lock` appended.
QString refusal(const QString& matricule, const QString& lock)
{
    const SqlResult receipts = KVDataModule->Year().run(
        QStringLiteral("SELECT numero, ROUND(montant_du_versement * 100) AS centimes FROM recu "
                       "WHERE mat_eleve = ? AND etat = 'V' ORDER BY numero")
            + lock,
        {matricule});
    if (receipts.isEmpty())
        return {};
    QStringList numeros;
    qint64 total = 0;
    for (int row = 0; row < receipts.size(); ++row) {
        numeros.append(receipts.text(row, QStringLiteral("numero")));
        total += receipts.value(row, QStringLiteral("centimes")).toLongLong();
    }
    return QStringLiteral("Impossible de supprimer l'élève %1 : il détient %2 (N° %3), pour un total de %4.\r\n"
                          "Annulez d'abord ces reçus (Scolarité > Versement > Consulter) ou suspendez l'élève.")
        .arg(matricule,
             numeros.size() > 1 ? QStringLiteral("%1 reçus valides").arg(numeros.size())
                                : QStringLiteral("un reçu valide"),
             numeros.join(QStringLiteral(", ")), amountText(total));
}

} // namespace

void StudentHoldsValidReceipts::RefuseDeletion(const QString& matricule)
{
    const QString message = refusal(matricule, QStringLiteral(" LOCK IN SHARE MODE"));
    if (!message.isEmpty())
        throw StudentHoldsValidReceipts(message);
}

QString StudentHoldsValidReceipts::RefusalBeforeAsking(const QStringList& matricules)
{
    for (const QString& matricule : matricules)
        if (const QString message = refusal(matricule, QString()); !message.isEmpty())
            return message;
    return {};
}
