/*
 * Reads staff members from the personne and personnel tables. findByMatricule runs one joined
 * query and assembles the grade, function and optional department into shared objects handed to
 * the full constructor; ListEnseignants reads a lighter row set without them, through the shared
 * data module's dataset rather than Entity::Query. The copy constructor detaches the copy from the
 * source's grade, department and function objects.
 */
#include "data/entities/UniteCEnseignant.h"
#include "data/EntitySupport.h"

namespace {

// Grade and Fonction are inner joins, so a staff member lacking either gives no row and
// findByMatricule returns null; Departement is a left join, so its columns are NULL when he has
// none.
const QString findTeacherSql = QStringLiteral(
    "SELECT P.mat AS matricule, P.nom, P.pnom, P.nat AS nationalite, P.tel AS telephone, "
    "P.adr AS adresse, E.stat, E.niv, E.spec, E.cni, E.civilite, "
    "G.id AS id_grade, G.code AS code_grade, G.intitule AS intitule_grade, G.volume_horaire_hebdomadaire, "
    "D.num AS id_departement, D.nom AS nom_departement, "
    "F.id AS id_fonction, F.code AS code_fonction, F.nom AS nom_fonction, "
    "F.description AS description_fonction "
    "FROM Personne P INNER JOIN Personnel E ON P.mat = E.mat "
    "INNER JOIN Grade G ON G.id = E.id_grade INNER JOIN Fonction F ON F.id = E.id_fonction "
    "LEFT JOIN Departement D ON D.num = E.dept WHERE E.mat = ?");

// No grade, department or function columns: the list built from it leaves all three null.
const QString comboSql = QStringLiteral(
    "SELECT P.mat, P.nom, P.pnom, P.nat, P.tel, P.adr, E.STAT, E.NIV, E.spec, E.CNI, E.CIVILITE "
    "FROM PERSONNE P INNER JOIN Personnel E ON P.mat=E.mat "
    "ORDER BY P.nom, P.pnom");

} // namespace

// Departement and Fonction keep their default null pointers.
TCEnseignant::TCEnseignant(const TCPersonne& personne, const QString& statut, const QString& niveau,
                           const QString& specialite, const QString& cni, std::shared_ptr<TCGrade> grade,
                           const QString& civilite)
    : TCPersonne(personne), Statut(statut), Niveau(niveau), Specialite(specialite), Cni(cni),
      Grade(std::move(grade)), Civilite(civilite)
{
}

TCEnseignant::TCEnseignant(const QString& matricule, const QString& nom, const QString& prenom,
                           const QString& nationalite, const QString& telephone, const QString& adresse,
                           const QString& statut, const QString& niveau, const QString& specialite,
                           const QString& cni, std::shared_ptr<TCGrade> grade,
                           std::shared_ptr<TCDepartement> departement,
                           std::shared_ptr<TCFonctionPersonnel> fonction, const QString& civilite)
    : TCPersonne(matricule, nom, prenom, nationalite, telephone, adresse), Statut(statut), Niveau(niveau),
      Specialite(specialite), Cni(cni), Departement(std::move(departement)), Grade(std::move(grade)),
      Fonction(std::move(fonction)), Civilite(civilite)
{
}

// Each related object goes through Entity::CopyOf rather than the source's pointer being shared.
TCEnseignant::TCEnseignant(const TCEnseignant& enseignant)
    : TCPersonne(enseignant), Statut(enseignant.Statut), Niveau(enseignant.Niveau),
      Specialite(enseignant.Specialite), Cni(enseignant.Cni), Departement(Entity::CopyOf(enseignant.Departement)),
      Grade(Entity::CopyOf(enseignant.Grade)), Fonction(Entity::CopyOf(enseignant.Fonction)), Civilite(enseignant.Civilite)
{
}

TCEnseignant::~TCEnseignant() = default;

std::unique_ptr<TCEnseignant> TCEnseignant::findByMatricule(const QString& matricule)
{
    const SqlResult rows = Entity::Query(findTeacherSql, {matricule});
    // Zero or several rows both give null.
    if (rows.size() != 1)
        return nullptr;
    // A NULL department id marks a staff member with no department, who gets a null pointer
    // instead of a department numbered 0.
    const QVariant departement = rows.value("id_departement");
    return std::make_unique<TCEnseignant>(
        rows.text("matricule"), rows.text("nom"), rows.text("pnom"), rows.text("nationalite"),
        rows.text("telephone"), rows.text("adresse"), rows.text("stat"), rows.text("niv"), rows.text("spec"),
        rows.text("cni"),
        std::make_shared<TCGrade>(rows.value("id_grade").toInt(), rows.text("code_grade"),
                                  rows.text("intitule_grade"),
                                  rows.value("volume_horaire_hebdomadaire").toInt()),
        departement.isNull()
            ? nullptr
            : std::make_shared<TCDepartement>(departement.toInt(), rows.text("nom_departement")),
        std::make_shared<TCFonctionPersonnel>(rows.value("id_fonction").toInt(), rows.text("code_fonction"),
                                              rows.text("nom_fonction"), rows.text("description_fonction")),
        rows.text("civilite"));
}

QList<std::shared_ptr<TCEnseignant>> TCEnseignant::ListEnseignants()
{
    // Reads through the shared dataset rather than Entity::Query; rows refers into it, so the list
    // is copied out in full before returning.
    const SqlResult& rows = KVDataModule->ClientDataSetDonnees1.open(comboSql);
    QList<std::shared_ptr<TCEnseignant>> enseignants;
    for (int row = 0; row < rows.size(); ++row) {
        // Each row becomes a staff member with null grade, department and function; the order is
        // the query's, by surname then first name.
        enseignants.append(std::make_shared<TCEnseignant>(
            rows.text(row, "mat"), rows.text(row, "nom"), rows.text(row, "pnom"), rows.text(row, "nat"),
            rows.text(row, "tel"), rows.text(row, "adr"), rows.text(row, "stat"), rows.text(row, "niv"),
            rows.text(row, "spec"), rows.text(row, "cni"), nullptr, nullptr, nullptr,
            rows.text(row, "civilite")));
    }
    return enseignants;
}
