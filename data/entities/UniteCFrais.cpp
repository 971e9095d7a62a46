/*
 * Reads fees into TCFrais values rather than pointers. Each query selects id, libelle, montant and
 * priorite; fromRow maps one row to a fee and listFrom does so for every row in order. Most lists
 * read the year tables named by Entity::YearTable, while ListFrais uses the shared data set and
 * GetFraisToPay the bare tables. The helpers at the end work on lists already read and compare
 * fees by id.
 */
#include "data/entities/UniteCFrais.h"
#include "data/EntitySupport.h"
#include "data/entities/FeeLinkedToLevel.h"

#include <QStringList>

namespace {

// idColumn and prefix let a query alias its columns: with frais_id and frais_ the fee reads
// frais_id, frais_libelle and frais_montant, while priorite is always read without the prefix.
TCFrais fromRow(const SqlResult& rows, int row, const QString& idColumn = QStringLiteral("id"),
                const QString& prefix = QString())
{
    return TCFrais(rows.value(row, idColumn).toInt(), rows.text(row, prefix + "libelle"),
                   rows.value(row, prefix + "montant").toDouble(),
                   rows.value(row, "priorite").toInt());
}

QList<TCFrais> listFrom(const SqlResult& rows)
{
    QList<TCFrais> fees;
    for (int row = 0; row < rows.size(); ++row)
        fees.append(fromRow(rows, row));
    return fees;
}

} // namespace

TCFrais::TCFrais(int id, const QString& libelle, double montant, int priorite)
    : Id(id), Libelle(libelle), Montant(montant), Priorite(priorite)
{
}

QList<TCFrais> TCFrais::ListFrais()
{
    // The shared pipeline stays open on the fee list for the caller.
    return listFrom(KVDataModule->ClientDataSetDonnees1.open(
        QStringLiteral("SELECT id, libelle, montant, priorite FROM frais ORDER BY libelle ASC")));
}

QList<TCFrais> TCFrais::ListFraisByNiveau(const QString& codeNiveau, const QString& annee,
                                          const QString& matriculeEleve)
{
    // Each fee once, however many valid links it has to the level.
    QString sql = QStringLiteral("SELECT F.id, F.libelle, F.montant, F.priorite FROM %1 F WHERE ")
                      .arg(Entity::YearTable(annee, "frais"))
                  + FeeLinkedToLevel(QStringLiteral("F.id"), QStringLiteral("?"),
                                     Entity::YearTable(annee, "frais_niveau"))
                  + QLatin1Char(' ');
    // Values follow the placeholders in order: the level code binds the ? given to
    // FeeLinkedToLevel, and the student's matricule, when present, binds the later one.
    QVariantList values{codeNiveau};
    // An empty matricule drops the student condition and lists every fee linked to the level.
    if (!matriculeEleve.isEmpty()) {
        // The student's instalments are read in the same year as the fees they refer to.
        sql += QStringLiteral("AND F.id IN (SELECT DISTINCT T.id_frais FROM %1 T "
                              "INNER JOIN %2 TE ON (T.id = TE.id_tranche AND TE.etat = 'V' "
                              "AND TE.mat_eleve = ?)) ")
                   .arg(Entity::YearTable(annee, "tranche"), Entity::YearTable(annee, "tranche_eleve"));
        values.append(matriculeEleve);
    }
    sql += QStringLiteral("ORDER BY F.libelle ASC");
    // ORDER BY comes last, after the optional student condition.
    return listFrom(Entity::Query(sql, values));
}

QList<TCFrais> TCFrais::ListFraisNotInNiveau(const QString& codeNiveau, const QString& annee)
{
    const QString sql =
        QStringLiteral("SELECT F.id, F.libelle, F.montant, F.priorite FROM %1 F "
                       "WHERE F.id NOT IN (SELECT FN.id_frais FROM %2 FN "
                       "WHERE FN.etat = 'V' AND FN.code_niveau = ?) "
                       "ORDER BY F.priorite ASC, F.libelle ASC")
            .arg(Entity::YearTable(annee, "frais"), Entity::YearTable(annee, "frais_niveau"));
    return listFrom(Entity::Query(sql, {codeNiveau}));
}

QList<TCFrais> TCFrais::FindAll(const QString& annee)
{
    return listFrom(Entity::Query(QStringLiteral("SELECT id, libelle, montant, priorite FROM %1")
                                      .arg(Entity::YearTable(annee, "frais"))));
}

QList<TCFrais> TCFrais::GetFraisToPay(const QString& loginUtilisateur, const QString& matriculeEleve)
{
    // Reads the bare tables, so the connection's year applies. A fee is listed only when the
    // student has a valid instalment of it and the user has a grant on it; the parameters bind the
    // matricule first, then the login.
    const SqlResult rows = Entity::Query(
        QStringLiteral("SELECT F.id AS frais_id, F.montant AS frais_montant, "
                       "F.libelle AS frais_libelle, F.id AS id_frais, F.priorite FROM frais F "
                       "WHERE F.id IN (SELECT DISTINCT T.id_frais FROM tranche T "
                       "INNER JOIN tranche_eleve TE ON (TE.id_tranche = T.id AND TE.etat = 'V') "
                       "INNER JOIN auth_frais AF ON AF.id_frais = T.id_frais "
                       "INNER JOIN utilisateur U ON U.login = AF.login_utilisateur "
                       "WHERE TE.mat_eleve = ? AND U.login = ?)"),
        {matriculeEleve, loginUtilisateur});
    QList<TCFrais> fees;
    for (int row = 0; row < rows.size(); ++row)
        fees.append(fromRow(rows, row, QStringLiteral("frais_id"), QStringLiteral("frais_")));
    return fees;
}

QList<TCFrais> TCFrais::FindFraisUtilisateur(const QString& loginUtilisateur, const QString& annee)
{
    // Only the stored grants: the payment entry collects on nothing else, so a
    // year that grants nothing yet shows nothing granted.
    return listFrom(Entity::Query(
        QStringLiteral("SELECT F.id, F.libelle, F.montant, F.priorite FROM %1 F"
                       " INNER JOIN %2 AF ON AF.id_frais = F.id WHERE AF.login_utilisateur = ?")
            .arg(Entity::YearTable(annee, "frais"), Entity::YearTable(annee, "auth_frais")),
        {loginUtilisateur}));
}

bool TCFrais::IsInList(const QList<TCFrais>& listeFrais, const TCFrais& frais)
{
    for (const TCFrais& element : listeFrais) {
        // Equals compares ids only, so a fee with an edited label or amount still counts as in the
        // list. The scan stops at the first match, and an empty list gives false.
        if (element.Equals(&frais))
            return true;
    }
    return false;
}

QString TCFrais::ListeFraisToListeStringId(const QList<TCFrais>& listeFrais)
{
    QStringList ids;
    for (int id : ListeFraisToListeIntegerId(listeFrais))
        ids.append(QString::number(id));
    // An empty list gives an empty string.
    return ids.join(QStringLiteral(", "));
}

QList<int> TCFrais::ListeFraisToListeIntegerId(const QList<TCFrais>& listeFrais)
{
    QList<int> ids;
    for (const TCFrais& frais : listeFrais)
        ids.append(frais.GetId());
    return ids;
}
