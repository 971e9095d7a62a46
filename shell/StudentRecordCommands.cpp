#include "shell/StudentRecordCommands.h"

#include "fees/payments/SelectEleve.h"
#include "fees/payments/UnitGestionGroupeEleve.h"
#include "fees/setup/TransfertEleve.h"
#include "shell/AccueilU.h"
#include "shell/PreparedForm.h"
#include "shell/StudentCommands.h"
#include "shell/UserSessionOf.h"
#include "students/ChargerLesPhotos.h"
#include "students/ClasseSerieU.h"
#include "students/ExportEleveU.h"
#include "students/ImportEleveFromExcelU.h"
#include "students/ListeDesEleves.h"
#include "students/ParamCandidatExamenU.h"
#include "students/ParamImprimeCandidatExamen.h"
#include "students/RechercheDesDoublonsU.h"
#include "students/StudentSession.h"
#include "students/SupprimerListeElevesU.h"
#include "students/UAjouterAncienEleve.h"
#include "students/UnitCriteImpressionListeDesELeves.h"
#include "students/UniteGenerationMatricule.h"

#include <memory>

namespace {

void registerCards(TAccueil& accueil, const char* item, bool accessCards)
{
    TAccueil* window = &accueil;
    accueil.SetMenuCommand(QString::fromLatin1(item), [window, accessCards] {
        OpenPreparedForm(window, [window, accessCards] {
            auto form = std::make_unique<TSelectEleveForm>(StudentSessionOf(*window), window);
            form->documentToPrint = accessCards;
            form->Prepare();
            return form;
        });
    });
}

void registerList(TAccueil& accueil, const char* item, ListeDesEleves::Document document)
{
    TAccueil* window = &accueil;
    accueil.SetMenuCommand(QString::fromLatin1(item), [window, document] {
        OpenPreparedForm(window, [window, document] {
            return std::unique_ptr<QDialog>(
                TFormCriteImpressionListeDesELeves::Create(window, StudentSessionOf(*window), document));
        });
    });
}

// A form whose Create gives nothing, after its own message, when what it
// lists does not exist yet.
template <typename Form>
void registerCreated(TAccueil& accueil, const char* item)
{
    TAccueil* window = &accueil;
    accueil.SetMenuCommand(QString::fromLatin1(item), [window] {
        OpenPreparedForm(window, [window] { return std::unique_ptr<QDialog>(Form::Create(window, StudentSessionOf(*window))); });
    });
}

} // namespace

void RegisterStudentRecordCommands(TAccueil& accueil)
{
    TAccueil* window = &accueil;
    registerCreated<TImportEleveFromExcel>(accueil, "FichierImporterListeElevesMenuItem");
    registerCreated<TExportEleve>(accueil, "Listedesauvegarde1");
    registerCreated<TFormSupprimerListeEleves>(accueil, "Suppressiongroupedeslves1");
    registerCreated<TRechercheDesDoublons>(accueil, "ScolariteEleveRechercherLesDoublonsMenuItem");
    registerCreated<TParamCandidatExamenForm>(accueil, "Saisirlesfichesdecandidaturesauxexamens1");
    registerCreated<TClasseSerie>(accueil, "EtatImpressionImprimerTouslescandidatsExamen");
    registerCreated<TFormParamImprimeCandidatExamen>(accueil, "EtatImpressionImprimerCandidatSelectionneExamen");
    registerCards(accueil, "ScolariteEleveGenererlescartesdidentitesscolaires", false);
    registerCards(accueil, "ScolariteEleveGenererlesCarteAccess", true);
    registerList(accueil, "ScolariteImprimerListeProvisoireDesEleves", ListeDesEleves::Provisoire);
    registerList(accueil, "ScolariteImprimerListeDesElevesEnRegle", ListeDesEleves::EnRegle);
    registerList(accueil, "ScolariteImprimerListeDesElevesInsolvables", ListeDesEleves::Insolvables);
    registerList(accueil, "Listedesnouveauxlves1", ListeDesEleves::Nouveaux);
    accueil.SetMenuCommand(QStringLiteral("ScolariteEleveChargerLesPhotosMenuItem"),
                           [window] { ChargerLesPhotos(window); });
    accueil.SetMenuCommand(QStringLiteral("ScolariteEleveTransfererListeEleves"), [window] {
        OpenPreparedForm(window, [window] {
            auto form = std::make_unique<TFormTransfertEleve>(UserSessionOf(*window), window);
            form->Prepare();
            return form;
        });
    });
    accueil.SetMenuCommand(QStringLiteral("ScolariteEleveAjouterunancienlveMenuItem"), [window] {
        OpenPreparedForm(window, [window] {
            auto form = std::make_unique<TFormAjouterAncienEleve>(UserSessionOf(*window),
                                                                  window->ServerSettings(QString()), window);
            return form->Prepare() ? std::move(form) : nullptr;
        });
    });
    accueil.SetMenuCommand(QStringLiteral("MenuScolariteGestiondesgroupesdlves"), [window] {
        OpenPreparedForm(window, [window] {
            auto form = std::make_unique<TFormGestionGroupeEleve>(StudentSessionOf(*window), window);
            form->Prepare();
            return form;
        });
    });
    accueil.SetMenuCommand(QStringLiteral("ParamGenerationMatricule"), [window] {
        OpenPreparedForm(window,
                         [window] { return std::make_unique<TFormGenerationMatricule>(UserSessionOf(*window), window); });
    });
}
