#include "support/AdminWriteFixtures.h"

#include "data/DataTransaction.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCEleve.h"
#include "data/entities/UniteCExamen.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCParamMatricule.h"
#include "data/entities/UniteCSerie.h"
#include "platform/sql/AppError.h"
#include "students/exams/CandidaturesExamen.h"
#include "students/movements/TransfertEleves.h"
#include "students/record/ConsultationEleves.h"
#include "students/record/GenerationMatricule.h"

#include <memory>

namespace WriteFixtures {

namespace {

const QString changed = QStringLiteral("Un autre poste a modifié");

void addClass6EB(const YearSql& year)
{
    year(QStringLiteral("INSERT INTO classe (code, lib, niv) VALUES ('6EB', 'Sixième B', '6E')"), {});
}

Meanwhile movedTo6EB(const QString& told)
{
    return {QStringLiteral("l'élève mis dans une autre classe"),
            [](const YearSql& year) {
                addClass6EB(year);
                year(QStringLiteral("UPDATE eleve SET idclasse = '6EB' WHERE mat = 'E001'"), {});
            },
            told};
}

WriteFixture candidacyWithdrawal()
{
    return {[](const YearSql& year) -> std::function<void()> {
                // As the list of candidates shows him.
                const CandidaturesExamen::Candidature candidature = EnteredCandidate(year);
                return [candidature] { CandidaturesExamen::Retirer(Clerk, *candidature); };
            },
            {{QStringLiteral("la même fiche changée"),
              [](const YearSql& year) { year(QStringLiteral("UPDATE eleve_examen SET epreuve_facultative1 = 'DES'"), {}); },
              changed}},
            {}};
}

WriteFixture schoolMatriculeFormat()
{
    const QString wholeSchool = QStringLiteral("####");
    return {[wholeSchool](const YearSql&) -> std::function<void()> {
                // None stored yet: the first save.
                const std::optional<RecordAsRead> lu =
                    GenerationMatricule::FormatLu(GenerationMatricule::WholeSchoolLevel, wholeSchool);
                return [lu, wholeSchool] {
                    const TCParamMatricule format(QStringLiteral("12"), 0, 0, QStringLiteral("0"), QStringLiteral("#"),
                                                  0, 0, QStringLiteral("0"), QStringLiteral("*"), 3, 3,
                                                  QStringLiteral("0"), QStringLiteral("0"),
                                                  GenerationMatricule::WholeSchoolLevel, wholeSchool);
                    GenerationMatricule::Enregistrer(Clerk, format, lu);
                };
            },
            {{QStringLiteral("un format enregistré le premier pour l'établissement"),
              [wholeSchool](const YearSql& year) {
                  year(QStringLiteral("INSERT INTO generation_matricule (prefixe, level, code_entite) VALUES ('B', '0', ?)"),
                       {wholeSchool});
              },
              changed}},
            {}};
}

WriteFixture studentState()
{
    return {[](const YearSql&) -> std::function<void()> {
                // The list shows him active: "Suspendre".
                return [] { ConsultationEleves::Suspendre(Clerk, QStringLiteral("E001")); };
            },
            {{QStringLiteral("l'élève déjà suspendu"),
              [](const YearSql& year) { year(QStringLiteral("UPDATE eleve SET exclu = '2' WHERE mat = 'E001'"), {}); },
              ConsultationEleves::DejaSuspendu}},
            {}};
}

WriteFixture studentDeletion()
{
    return {[](const YearSql&) -> std::function<void()> {
                return [] {
                    ConsultationEleves::Supprimer(Clerk, QStringLiteral("E001"), QStringLiteral("ABENA"),
                                                  QStringLiteral("Jean"), QStringLiteral("6EA"));
                };
            },
            {movedTo6EB(changed)},
            {}};
}

WriteFixture studentTransfer()
{
    return {[](const YearSql& year) -> std::function<void()> {
                addClass6EB(year);
                // The classes as the transfer form chose them, both of level 6E.
                const auto sixieme = std::make_shared<TCNiveau>(QStringLiteral("6E"), QStringLiteral("Sixième"), 1);
                const auto source =
                    std::make_shared<TCClasse>(sixieme, QStringLiteral("6EA"), QStringLiteral("Sixième A"));
                const auto destination =
                    std::make_shared<TCClasse>(sixieme, QStringLiteral("6EB"), QStringLiteral("Sixième B"));
                const auto abena = std::make_shared<TCEleve>(QStringLiteral("E001"), QStringLiteral("ABENA"),
                                                             QStringLiteral("Jean"), QStringLiteral("Non"),
                                                             QStringLiteral("Non"), QStringLiteral("M"));
                return [source, destination, abena] {
                    TransfertEleves::Transferer({abena}, *source, *destination, {}, Clerk, Year);
                };
            },
            {{QStringLiteral("l'élève mis dans une autre classe"),
              [](const YearSql& year) {
                  year(QStringLiteral("INSERT INTO classe (code, lib, niv) VALUES ('6EC', 'Sixième C', '6E')"), {});
                  year(QStringLiteral("UPDATE eleve SET idclasse = '6EC' WHERE mat = 'E001'"), {});
              },
              TransfertEleves::EleveDeplace}},
            {{QStringLiteral("la classe de destination supprimée"),
              [](const YearSql& year) { year(QStringLiteral("DELETE FROM classe WHERE code = '6EB'"), {}); },
              QStringLiteral("Cette classe n'existe plus")},
             {QStringLiteral("l'élève supprimé"),
              [](const YearSql& year) { year(QStringLiteral("DELETE FROM eleve WHERE mat = 'E001'"), {}); },
              QStringLiteral("Impossible de trouver un élève")}}};
}

} // namespace

CandidaturesExamen::Candidature EnteredCandidate(const YearSql& year)
{
    year(QStringLiteral("INSERT INTO examens (num, nom) VALUES (1, 'BEPC')"), {});
    year(QStringLiteral("INSERT INTO series (num, nom) VALUES (1, 'Générale')"), {});
    year(QStringLiteral("INSERT INTO examens_series (num_examen, num_serie) VALUES (1, 1)"), {});
    year(QStringLiteral("INSERT INTO eleve_examen (id, mat_eleve, num_examen, num_serie, eps, "
                        "epreuve_facultative1, epreuve_facultative2) VALUES (1, 'E001', 1, 1, 'A', '', '')"),
         {});
    const auto candidats = CandidaturesExamen::Candidats(std::make_shared<TCExamen>(1, QStringLiteral("BEPC")),
                                                         std::make_shared<TCSerie>(1, QStringLiteral("Générale")),
                                                         false);
    if (candidats.size() != 1)
        throw AppError(QStringLiteral("La fixture n'a pas trouvé le candidat."));
    return candidats.first();
}

std::map<Write, WriteFixture> StudentWriteFixtures()
{
    return {
        {Write::CandidacyWithdrawal, candidacyWithdrawal()},
        {Write::SchoolMatriculeFormat, schoolMatriculeFormat()},
        {Write::StudentState, studentState()},
        {Write::StudentDeletion, studentDeletion()},
        {Write::StudentTransfer, studentTransfer()},
    };
}

} // namespace WriteFixtures
