#include "fees/payments/engine/FeesAsShown.h"
#include "data/entities/FeeLinkedToLevel.h"
#include "data/KVDataModuleU.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/MoneyCents.h"

#include <algorithm>

namespace {

// The listed fees validly linked to his class's level ('N', each once, as
// the form's totals count it), then his valid rows of every fee ('E': a fee
// given to him that the form did not list is a change too), in a fixed order
// so that two readings of the same rows compare equal line by line. levelSql
// gives his level; its values are already in values.
QString readingSql(const QString& matricule, const QString& levelSql, const QList<int>& ids, QVariantList& values)
{
    QString sql = QStringLiteral("SELECT 'N' AS part, F.id AS frais, NULL AS ligne, F.montant AS montant, "
                                 "NULL AS standard, F.libelle AS libelle FROM frais F WHERE ")
                  + FeeLinkedToLevel(QStringLiteral("F.id"), levelSql) + QStringLiteral(" AND ");
    sql += FeeIdCondition(QStringLiteral("F.id"), ids, values);
    values.append(matricule);
    sql += QStringLiteral(" UNION ALL SELECT 'E', T.id_frais, TE.id, TE.montant, T.montant, F.libelle "
                          "FROM tranche_eleve TE INNER JOIN tranche T ON T.id = TE.id_tranche "
                          "LEFT JOIN frais F ON F.id = T.id_frais WHERE TE.etat = 'V' AND TE.mat_eleve = ?");
    return sql + QStringLiteral(" ORDER BY part DESC, frais, ligne");
}

QString amount(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("-") : QString::number(CentsOf(value));
}

} // namespace

FeesAsShown FeesAsShown::Read(const QString& matricule, const QList<int>& idsFrais)
{
    QVariantList values{matricule};
    const QString level = QStringLiteral(
        "(SELECT C.niv FROM eleve E INNER JOIN classe C ON C.code = E.idclasse WHERE E.mat = ?)");
    return read(readingSql(matricule, level, idsFrais, values), values);
}

FeesAsShown FeesAsShown::ReadOnLevel(const QString& matricule, const QList<int>& idsFrais, const QVariant& niveau)
{
    QVariantList values{niveau};
    return read(readingSql(matricule, QStringLiteral("?"), idsFrais, values), values);
}

FeesAsShown FeesAsShown::read(const QString& sql, const QVariantList& values)
{
    const SqlResult rows = KVDataModule->Year().run(sql, values);
    FeesAsShown reading;
    reading.m_read = true;
    for (int row = 0; row < rows.size(); ++row) {
        Fee& fee = reading.m_fees[rows.value(row, "frais").toInt()];
        fee.libelle = rows.text(row, "libelle");
        fee.figures.append(QStringList{rows.text(row, "part"), rows.text(row, "ligne"),
                                       amount(rows.value(row, "montant")), amount(rows.value(row, "standard"))}
                               .join(QLatin1Char('|')));
    }
    return reading;
}

QStringList FeesAsShown::ChangedIn(const FeesAsShown& now) const
{
    // A form that read nothing agrees with no reading.
    if (!m_read)
        return {QStringLiteral("frais non lus par le formulaire")};
    QList<int> ids = m_fees.keys() + now.m_fees.keys();
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QStringList changed;
    for (const int id : std::as_const(ids)) {
        const Fee shown = m_fees.value(id);
        const Fee stored = now.m_fees.value(id);
        if (shown.figures != stored.figures)
            changed.append(stored.libelle.isEmpty() ? shown.libelle : stored.libelle);
    }
    return changed;
}

QString FeesAsShown::ChangedMeanwhile(const QStringList& frais, const QString& eleve)
{
    const QString who = eleve.isEmpty() ? QStringLiteral("Les frais de cet élève")
                                        : QStringLiteral("Les frais de l'élève %1").arg(eleve);
    return who
           + QStringLiteral(" ont été changés à un autre poste depuis l'ouverture de ce formulaire (%1) : un frais "
                            "lui a été attribué ou retiré, ou son montant a changé. Rien n'a été enregistré.\r\n"
                            "Le formulaire montre maintenant ce qui est enregistré : vérifiez le montant puis "
                            "enregistrez de nouveau.")
                 .arg(frais.join(QStringLiteral(", ")));
}
