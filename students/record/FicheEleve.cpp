/*
 * Reads one enrolled student into a FicheEleve and merges three versions of a record. Charger
 * joins person and enrolment, and joins the photo only when one exists. KeepTyped starts from the
 * stored record and overwrites only the fields the user changed since the form read them.
 */
#include "students/record/FicheEleve.h"

#include "data/KVDataModuleU.h"

std::optional<FicheEleve> FicheEleve::Charger(const QString& matricule)
{
    // The INNER JOIN needs both a personne and an eleve row. The LEFT JOIN leaves photo NULL when
    // no Photos row exists.
    const SqlResult rows = KVDataModule->Year().run(
        QStringLiteral("SELECT E.mat AS mat, P.nom, P.pnom, E.dnais, E.lnais, E.sexe, P.nat, P.tel, "
                       "E.idclasse AS classe, E.tuteur, E.pere, E.redoublant, E.mere, P.adr, PP.photo\r\n"
                       "FROM eleve E INNER JOIN personne P ON P.MAT = E.MAT "
                       "LEFT JOIN Photos PP ON PP.matricule=P.mat\r\n"
                       "WHERE E.mat = ?"),
        {matricule});
    // No row means the matricule is not enrolled, so the result is nullopt.
    if (rows.isEmpty())
        return std::nullopt;
    // Every field is read from row 0.
    const auto text = [&rows](const char* column) { return rows.text(0, QLatin1String(column)); };
    FicheEleve fiche;
    fiche.Matricule = text("mat");
    fiche.Nom = text("nom");
    fiche.Prenom = text("pnom");
    fiche.DateNaissance = rows.value(QStringLiteral("dnais")).toDate();
    fiche.LieuNaissance = text("lnais");
    fiche.Sexe = text("sexe");
    fiche.Nationalite = text("nat");
    fiche.Telephone = text("tel");
    fiche.Classe = text("classe");
    fiche.Tuteur = text("tuteur");
    fiche.Pere = text("pere");
    fiche.Mere = text("mere");
    fiche.Redoublant = text("redoublant");
    fiche.Adresse = text("adr");
    const QVariant photo = rows.value(QStringLiteral("photo"));
    // A NULL photo leaves Photo as nullopt, which differs from an empty byte array.
    if (!photo.isNull())
        fiche.Photo = photo.toByteArray();
    return fiche;
}

namespace {

template <typename Field>
void keepTyped(FicheEleve& shown, Field FicheEleve::*field, const FicheEleve& lue, const FicheEleve& saisie)
{
    // With lue "1", saisie "2", stockee "3", the result shows "2". With saisie "1", the user
    // changed nothing, so "3" stays.
    if (saisie.*field != lue.*field)
        shown.*field = saisie.*field;
}

} // namespace

FicheEleve FicheEleve::KeepTyped(const FicheEleve& lue, const FicheEleve& saisie, const FicheEleve& stockee)
{
    // Matricule and Classe are in neither merge list, so they always come from stockee.
    FicheEleve shown = stockee;
    for (QString FicheEleve::*text :
         {&FicheEleve::Nom, &FicheEleve::Prenom, &FicheEleve::LieuNaissance, &FicheEleve::Sexe,
          &FicheEleve::Nationalite, &FicheEleve::Telephone, &FicheEleve::Tuteur, &FicheEleve::Pere,
          &FicheEleve::Mere, &FicheEleve::Redoublant, &FicheEleve::Adresse})
        keepTyped(shown, text, lue, saisie);
    keepTyped(shown, &FicheEleve::DateNaissance, lue, saisie);
    keepTyped(shown, &FicheEleve::Photo, lue, saisie);
    return shown;
}
