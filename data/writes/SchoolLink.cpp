/*
 * Builds the links a save checks. Each is a query that selects a row only while the link holds,
 * its values bound in the order of its question marks, and the two texts the user is told when
 * another desk broke it.
 */
#include "data/writes/SchoolLink.h"

namespace SchoolLink {

RecordLink FeeOnStudentLevel(int idFrais, const QString& matricule)
{
    // The fee reaches the student only through his current class and that class's level, and only
    // in state 'V'. A class change or a withdrawn fee leaves the query empty.
    return {QStringLiteral("SELECT FN.id FROM frais_niveau FN INNER JOIN classe C ON C.niv = FN.code_niveau "
                           "INNER JOIN eleve E ON E.idclasse = C.code "
                           "WHERE E.mat = ? AND FN.id_frais = ? AND FN.etat = 'V'"),
            {matricule, idFrais},
            RecordLink::BrokenElsewhere(QStringLiteral("Ce frais n'est plus attaché au niveau de l'élève"),
                                        QStringLiteral("il en a été retiré"))};
}

RecordLink StudentInGroup(const QString& matricule, const QVariant& idGroupe)
{
    return {QStringLiteral("SELECT mat FROM eleve WHERE mat = ? AND id_groupeeleve = ?"),
            {matricule, idGroupe},
            RecordLink::BrokenElsewhere(QStringLiteral("Cet élève n'est plus membre du groupe"),
                                        QStringLiteral("il en a été retiré"))};
}

RecordLink SeriesOfExam(const QVariant& numExamen, const QVariant& numSerie)
{
    // The link holds only while the exam still pairs with that series.
    return {QStringLiteral("SELECT num_examen FROM examens_series WHERE num_examen = ? AND num_serie = ?"),
            {numExamen, numSerie},
            RecordLink::BrokenElsewhere(QStringLiteral("Cette série n'est plus proposée pour cet examen"),
                                        QStringLiteral("elle en a été retirée"))};
}

} // namespace SchoolLink
