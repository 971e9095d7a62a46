#include "fees/payments/engine/ListeVersements.h"

#include "data/KVDataModuleU.h"
#include "data/ListOrder.h"
#include "platform/sql/SqlRunner.h"

#include <QVariantList>

namespace {

QString containing(const QString& text)
{
    return QLatin1Char('%') + EscapeLikePattern(text) + QLatin1Char('%');
}

// A receipt is listed once, however many instalments it paid: the instalment
// rows only decide whether it is listed, through EXISTS rather than a join
// whose rows would then have to be made distinct again.
QString paidInstalmentCondition(const ListeVersementsCriteres& criteres, QVariantList& values)
{
    QString sql = QStringLiteral(
        "\r\nAND EXISTS (SELECT 1 FROM versement V INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve"
        "\r\n  INNER JOIN tranche T ON T.id = TE.id_tranche"
        "\r\n  WHERE V.numero_recu = R.numero AND TE.mat_eleve = E.mat");
    if (criteres.IdFrais != -1) {
        sql += QStringLiteral(" AND T.id_frais = ?");
        values.append(criteres.IdFrais);
    }
    if (criteres.IdTranche != -1) {
        sql += QStringLiteral(" AND T.id = ?");
        values.append(criteres.IdTranche);
    }
    return sql + QLatin1Char(')');
}

QString searchCondition(const ListeVersementsCriteres& criteres, QVariantList& values)
{
    using Critere = ListeVersementsCriteres::Critere;
    switch (criteres.CritereRecherche) {
    case Critere::Noms:
        values.append(containing(criteres.Recherche.trimmed()));
        return QStringLiteral("\r\nAND UPPER(TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))) LIKE ?");
    case Critere::Matricule:
        values.append(containing(criteres.Recherche.trimmed()));
        return QStringLiteral("\r\nAND E.mat LIKE ?");
    case Critere::NumeroRecu:
        // Receipt numbers and bank references are searched as typed.
        values.append(containing(criteres.Recherche));
        return QStringLiteral("\r\nAND R.numero LIKE ?");
    case Critere::ReferenceBanque:
        values.append(containing(criteres.Recherche));
        return QStringLiteral("\r\nAND R.numero_quitancier LIKE ?");
    }
    return {};
}

} // namespace

QString ListeVersements::OrdreDeTri(const QString& trich, const QString& trisens)
{
    return orderKeys(trich, SqlSortDirection(trisens)) + QStringLiteral(", R.numero asc");
}

// The keys of a sort field; the receipt number then orders what they leave
// tied (two receipts of one student in one minute), so that the list reads
// the same each time.
QString ListeVersements::orderKeys(const QString& trich, const QString& d)
{
    if (trich == QLatin1String("mat"))
        return QStringLiteral("ORDER BY E.mat %1, P.nom asc").arg(d);
    if (trich == QLatin1String("nomp"))
        return QStringLiteral("ORDER BY nomp %1, E.mat asc").arg(d);
    if (trich == QLatin1String("date"))
        return QStringLiteral("ORDER BY R.date %1, R.heure asc, P.nom asc, E.mat asc").arg(d);
    if (trich == QLatin1String("heure"))
        return QStringLiteral("ORDER BY R.heure %1, R.date asc, P.nom asc, E.mat asc").arg(d);
    if (trich.compare(QLatin1String("numero"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ORDER BY R.numero %1, P.nom asc, E.mat asc").arg(d);
    return QStringLiteral("ORDER BY R.montant_du_versement %1, P.nom asc, E.mat asc").arg(d);
}

SqlResult ListeVersements::Liste(const ListeVersementsCriteres& criteres)
{
    // Only the columns the list shows or passes on are read: every value of a
    // year's worth of rows costs its allocation.
    // The students lead the join: left to itself the server starts from the
    // classes and must then weed out the rows the EXISTS doubled, which takes
    // several times as long on a year of receipts.
    QString sql = QStringLiteral(
        "SELECT STRAIGHT_JOIN R.date, R.heure, R.NUMERO, R.montant_du_versement, R.etat, E.mat,"
        "\r\nconcat(P.nom, ' ', if(P.pnom is null, '', P.pnom)) as nomp, E.idClasse as classe,"
        "\r\nB.nom AS nom_banque, R.numero_quitancier"
        "\r\nFROM eleve E INNER JOIN personne P ON E.mat = P.mat INNER JOIN recu R ON R.mat_eleve = E.mat"
        "\r\nINNER JOIN classe C ON C.code = E.idClasse"
        "\r\nLEFT JOIN banque B ON B.id = R.id_banque"
        "\r\nWHERE 1 = 1");
    QVariantList values;
    if (!criteres.CodeClasse.isEmpty()) {
        sql += QStringLiteral("\r\nAND E.idclasse = ?");
        values.append(criteres.CodeClasse);
    }
    if (criteres.EtatRecu == ListeVersementsCriteres::Etat::Valides)
        sql += QStringLiteral("\r\nAND R.etat = 'V'");
    else if (criteres.EtatRecu == ListeVersementsCriteres::Etat::Annules)
        sql += QStringLiteral("\r\nAND R.etat = 'A'");
    sql += paidInstalmentCondition(criteres, values);
    if (!criteres.Recherche.isEmpty())
        sql += searchCondition(criteres, values);
    if (criteres.FiltrerPeriode) {
        sql += QStringLiteral("\r\nAND R.date BETWEEN ? AND ?");
        values.append(criteres.Debut);
        values.append(criteres.Fin);
    }
    sql += QStringLiteral("\r\n") + OrdreDeTri(criteres.Trich, criteres.Trisens);
    return KVDataModule->Year().run(sql, values);
}

SqlResult ListeVersements::Frais(const QString& codeClasse)
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT F.ID, F.Libelle, F.Montant, F.Priorite"
        "\r\nFROM frais F INNER JOIN frais_niveau FN ON FN.id_frais = F.id"
        "\r\nINNER JOIN niveau N ON N.code = FN.code_niveau INNER JOIN classe C ON C.niv = N.code"
        "\r\nWHERE FN.etat = 'V'");
    QVariantList values;
    if (!codeClasse.isEmpty()) {
        sql += QStringLiteral(" AND C.code = ?");
        values.append(codeClasse);
    }
    return KVDataModule->Year().run(sql + QStringLiteral("\r\nORDER BY F.Libelle ASC"), values);
}

SqlResult ListeVersements::Tranches(int idFrais)
{
    return KVDataModule->Year().run(
        QStringLiteral("SELECT T.ID, T.Ordre, T.Montant, T.date_limite_payement, T.id_frais"
                       "\r\nFROM tranche T WHERE T.id_frais = ? ORDER BY T.Ordre ASC"),
        {idFrais});
}
