/*
 * Proposes the next expense number from the given date's year and the year database's highest
 * expense id.
 */
#include "expenses/NumeroDepense.h"
#include "data/KVDataModuleU.h"

int getHishestDepenseID()
{
    return KVDataModule->Year().run(QStringLiteral("SELECT MAX(id) AS max_id FROM depense")).value("max_id").toInt();
}

void GenerateNumeroDepense(QString& numero, const QDate& today)
{
    numero = today.toString(QStringLiteral("yyyy")) + QLatin1Char('/') + QString::number(getHishestDepenseID() + 1);
}
