/*
 * Builds students from the personne and eleve rows and computes the fee sums that decide whether a
 * student owes nothing. Every sum goes through studentSum, which reads the total column of the
 * query it runs. IsEnRegle and any larger statement share ResteDuSql, whose two placeholders
 * ResteDuValues fills in order. The picture sits in an optional, so no picture and an empty
 * picture stay distinct.
 */
#include "data/entities/UniteCEleve.h"
#include "data/EntitySupport.h"
#include "data/entities/UniteCSerie.h"

namespace {

// The matricule is the only placeholder and sits in the join condition, so the result holds that
// student's row or nothing; the aliases are the names findByMatricule reads.
const QString findSql = QStringLiteral(
    "SELECT `P`.`mat` AS matricule, `P`.`nom`, `P`.`pnom`, `P`.`nat` AS nationalite, "
    "`P`.`tel` AS telephone, `P`.`adr` AS adresse, "
    "`E`.`pere`, `E`.`mere`, `E`.`tuteur`, `E`.`en_regle`, `E`.`montant_verse`, "
    "`E`.`redoublant`, `E`.`enregistre_par`, `E`.`lnais`, `E`.`sexe`, E.idclasse, "
    "`E`.`dnais` FROM Personne P INNER JOIN Eleve E ON (P.mat = E.mat AND E.mat = ?)");

// A picture loaded from stored bytes; bytes that are empty or no image give an empty picture.
QImage pictureFrom(const QByteArray& bytes)
{
    // QImage::fromData returns a null image for bytes it cannot decode, so both cases give an
    // empty picture rather than a failure.
    return bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
}

// One amount of a student's sums (COALESCE makes it 0 when nothing matches).
double studentSum(const QString& sql, const QVariantList& values)
{
    return Entity::Query(sql, values).value("total").toDouble();
}

} // namespace

// Photo is left unset, so GetPhoto returns null for a student built here; the series is empty too.
TCEleve::TCEleve(const TCPersonne& cPersonne, const QString& pere, const QString& mere, const QString& tuteur,
                 const QString& enRegle, const QString& redoublant, const QString& enregistrePar,
                 const QString& lieuNaissance, const QString& classe, const QString& sexe,
                 double montantVerse, const QDate& dateNaissance)
    : TCPersonne(cPersonne), Pere(pere), Mere(mere), Tuteur(tuteur), EnRegle(enRegle),
      MontantVerse(montantVerse), Redoublant(redoublant), EnregistrePar(enregistrePar),
      LieuNaissance(lieuNaissance), Classe(classe), Sexe(sexe), DateNaissance(dateNaissance)
{
}

TCEleve::TCEleve(const QString& matricule, const QString& nom, const QString& prenom,
                 const QString& redoublant, const QString& enRegle, const QString& sexe)
    : TCPersonne(matricule, nom, prenom, QString(), QString(), QString()), EnRegle(enRegle),
      Redoublant(redoublant), Sexe(sexe)
{
}

TCEleve::TCEleve(const QString& matricule, const QString& nom, const QString& prenom,
                 const QString& redoublant, const QString& enRegle, const QString& sexe,
                 const QString& lieuNaissance, const QDate& dateNaissance)
    : TCEleve(matricule, nom, prenom, redoublant, enRegle, sexe)
{
    LieuNaissance = lieuNaissance;
    DateNaissance = dateNaissance;
}

TCEleve::TCEleve(const TCPersonne& cPersonne, const QString& pere, const QString& mere,
                 const QString& lieuNaissance, const QString& classe, const QString& sexe,
                 const QDate& dateNaissance, const QByteArray& photo)
    : TCPersonne(cPersonne), Pere(pere), Mere(mere), LieuNaissance(lieuNaissance), Classe(classe),
      Sexe(sexe), DateNaissance(dateNaissance), Photo(pictureFrom(photo))
{
}

// Photo copies the optional as it stands, so a student without a picture stays without one; the
// series goes through Entity::CopyOf instead of sharing the pointer.
TCEleve::TCEleve(const TCEleve& eleve)
    : TCPersonne(eleve), Pere(eleve.Pere), Mere(eleve.Mere), Tuteur(eleve.Tuteur), EnRegle(eleve.EnRegle),
      MontantVerse(eleve.MontantVerse), Redoublant(eleve.Redoublant), EnregistrePar(eleve.EnregistrePar),
      LieuNaissance(eleve.LieuNaissance), Classe(eleve.Classe), Sexe(eleve.Sexe),
      DateNaissance(eleve.DateNaissance), Photo(eleve.Photo),
      OrientationSerie(Entity::CopyOf(eleve.OrientationSerie))
{
}

TCEleve::~TCEleve() = default;

void TCEleve::SetPhoto(const QImage* photo)
{
    // A null argument resets the optional, which is what makes GetPhoto return null; an empty
    // image would still count as a picture.
    if (photo)
        Photo = *photo;
    else
        Photo.reset();
}

void TCEleve::SetPhoto(const QByteArray& photo)
{
    // Unlike a null pointer, this always leaves a picture set, possibly an empty one, so GetPhoto
    // is then never null.
    Photo = pictureFrom(photo);
}

QStringList TCEleve::getListMatriculeByCodeClasse(const QString& classe, bool onlyRegularSTudent,
                                                  const QString& annee)
{
    Entity::CheckText(classe, QStringLiteral("Vous devez passer le code de la classe."));
    Entity::CheckYear(annee);
    QString sql = QStringLiteral("SELECT `E`.`mat` "
                                 "FROM `Eleve` `E` INNER JOIN `Personne` `P` ON `P`.`mat` = `E`.`mat` "
                                 "WHERE E.IDCLASSE = ? AND E.exclu = ? ");
    // Values follow the placeholder order: class, then exclu '0', then en_regle '1' only when
    // appended below; the flags are bound as strings.
    QVariantList values{classe, QStringLiteral("0")};
    if (onlyRegularSTudent) {
        sql += QStringLiteral("AND E.en_regle = ? ");
        values << QStringLiteral("1");
    }
    sql += QStringLiteral("ORDER BY `P`.`nom` ASC, `P`.`pnom` ASC");
    const SqlResult rows = Entity::Query(sql, values);
    QStringList matricules;
    for (const QVariant& matricule : rows.column("mat"))
        matricules << matricule.toString();
    return matricules;
}

std::unique_ptr<TCEleve> TCEleve::findByMatricule(const QString& matricule)
{
    const SqlResult rows = Entity::Query(findSql, {matricule});
    // Zero rows and duplicate rows both give null, so a caller cannot tell a missing student from
    // an ambiguous one.
    if (rows.size() != 1)
        return nullptr;
    // The person part is built first from the aliased columns; the amount paid comes from
    // montant_verse, and no photo or series is set.
    const TCPersonne personne(rows.text("matricule"), rows.text("nom"), rows.text("pnom"),
                              rows.text("nationalite"), rows.text("telephone"), rows.text("adresse"));
    return std::make_unique<TCEleve>(personne, rows.text("pere"), rows.text("mere"), rows.text("tuteur"),
                                     rows.text("en_regle"), rows.text("redoublant"),
                                     rows.text("enregistre_par"), rows.text("lnais"), rows.text("idclasse"),
                                     rows.text("sexe"), rows.value("montant_verse").toDouble(),
                                     rows.value("dnais").toDate());
}

int TCEleve::CountByClasse(const QString& anneeScolaire, const QString& codeClasse)
{
    // Unlike the other lookups this one uses named placeholders, filled from the map by key, and
    // reads the year's own eleve table.
    const SqlResult rows = Entity::Query(
        QStringLiteral("SELECT COUNT(*) AS nb FROM %1 WHERE idclasse = :code_classe AND exclu = :exclu")
            .arg(Entity::YearTable(anneeScolaire, QStringLiteral("eleve"))),
        QVariantMap{{QStringLiteral("code_classe"), codeClasse},
                    {QStringLiteral("exclu"), QStringLiteral("0")}});
    return rows.size() == 1 ? rows.value("nb").toInt() : 0;
}

double TCEleve::GetMontantAVerser(const QString& matricule, const QString& /*anneeScolaire*/)
{
    // Only instalment rows in state 'V' count; other states add nothing.
    return studentSum(QStringLiteral("SELECT COALESCE(SUM(montant), 0) AS total FROM tranche_eleve "
                                     "WHERE mat_eleve = ? AND etat = 'V' "),
                      {matricule});
}

double TCEleve::GetMontantTotalVerse(const QString& matricule, const QString& /*anneeScolaire*/)
{
    // Payments are filtered only by their receipt's state, so a payment on an instalment row not
    // in state 'V' still counts here, unlike in ResteDuSql.
    return studentSum(QStringLiteral("SELECT COALESCE(SUM(V.montant), 0) AS total FROM versement V "
                                     "INNER JOIN tranche_eleve TE ON TE.id = V.`ID_TRANCHE_ELEVE` "
                                     "INNER JOIN recu R ON R.`numero` = V.`NUMERO_RECU` "
                                     "WHERE TE.`MAT_ELEVE` = ? AND R.`etat` = 'V' "),
                      {matricule});
}

double TCEleve::GetMontantTotalReduction(const QString& matricule, const QString& /*anneeScolaire*/)
{
    // Every reduction row of the student counts; no state is checked.
    return studentSum(QStringLiteral("SELECT COALESCE(SUM(montant), 0) AS total FROM reduction_frais "
                                     "WHERE MAT_ELEVE = ?"),
                      {matricule});
}

bool TCEleve::IsEnRegle(const QString& matricule, const QString& /*anneeScolaire*/)
{
    // The instalment rows already carry the reductions, so they are not taken off
    // again; a payment counts only on a row still owed (a withdrawn fee's payments
    // pay nothing the student owes now). The server subtracts the exact decimals.
    const double remaining =
        studentSum(QStringLiteral("SELECT ") + ResteDuSql() + QStringLiteral(" AS total"), ResteDuValues(matricule));
    // Whole cents absorb floating noise: a remainder of 0.004 rounds to 0 cents and counts as
    // settled, 0.006 rounds to 1 and does not; an overpayment is negative and settled.
    return qRound64(remaining * 100.0) <= 0;
}

QString TCEleve::ResteDuSql()
{
    // Both halves filter TE.etat = 'V'. Example: a valid row of 100 paid 100 plus a withdrawn row
    // of 50 paid 50 gives 100 - 100 = 0, while GetMontantTotalVerse reports 150.
    return QStringLiteral("((SELECT COALESCE(SUM(TE.montant), 0) FROM tranche_eleve TE "
                          " WHERE TE.mat_eleve = ? AND TE.etat = 'V') - "
                          "(SELECT COALESCE(SUM(V.montant), 0) FROM versement V "
                          " INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve "
                          " INNER JOIN recu R ON R.numero = V.numero_recu "
                          " WHERE TE.mat_eleve = ? AND TE.etat = 'V' AND R.etat = 'V'))");
}
