/*
 * Joins the menu items over enrolled students to their forms. Most go through two local helpers:
 * registerCreated, for forms built by their static Create from the student session, and
 * registerList, for the printed-list criteria form with a chosen ListeDesEleves document. The
 * card, transfer, group and matricule forms go through RegisterFormCommand, some with a callback
 * on the form. The photo loader and the former-student form are wired inline. Every lambda
 * captures the window by pointer and dereferences it only when it runs.
 */
#include "shell/StudentRecordCommands.h"

#include "students/cards/SelectEleve.h"
#include "students/groups/UnitGestionGroupeEleve.h"
#include "students/movements/TransfertEleve.h"
#include "shell/AccueilU.h"
#include "shell/FormCommand.h"
#include "shell/PreparedForm.h"
#include "shell/StudentCommands.h"
#include "shell/UserSessionOf.h"
#include "students/bulk/ChargerLesPhotos.h"
#include "students/exams/ClasseSerieU.h"
#include "students/bulk/ExportEleveU.h"
#include "students/bulk/ImportEleveFromExcelU.h"
#include "students/lists/ListeDesEleves.h"
#include "students/exams/ParamCandidatExamenU.h"
#include "students/exams/ParamImprimeCandidatExamen.h"
#include "students/bulk/RechercheDesDoublonsU.h"
#include "students/record/StudentSession.h"
#include "students/bulk/SupprimerListeElevesU.h"
#include "students/movements/UAjouterAncienEleve.h"
#include "students/lists/UnitCriteImpressionListeDesELeves.h"
#include "students/record/UniteGenerationMatricule.h"

#include <memory>

namespace {

// The four printed lists share one criteria form. Only the document value differs, and it is
// copied into both lambdas.
void registerList(TAccueil& accueil, const char* item, ListeDesEleves::Document document)
{
    TAccueil* window = &accueil;
    accueil.SetMenuCommand(QString::fromLatin1(item), [window, document] {
        OpenPreparedForm(window, [window, document] {
            return TFormCriteImpressionListeDesELeves::Create(window, StudentSessionOf(*window), document);
        });
    });
}

// A form whose Create gives nothing, after its own message, when what it
// lists does not exist yet.
template <typename Form>
void registerCreated(TAccueil& accueil, const char* item)
{
    // The session is read only when OpenPreparedForm calls the factory, not when the menu is set
    // up.
    TAccueil* window = &accueil;
    accueil.SetMenuCommand(QString::fromLatin1(item), [window] {
        OpenPreparedForm(window, [window] { return Form::Create(window, StudentSessionOf(*window)); });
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
    // Both card commands open the same selection form and differ only in documentToPrint, which is
    // set before Prepare is called: false here, true for the access cards below.
    RegisterFormCommand<TSelectEleveForm>(accueil, "ScolariteEleveGenererlescartesdidentitesscolaires",
                                          [](TSelectEleveForm& form) {
                                              form.documentToPrint = false;
                                              form.Prepare();
                                          });
    RegisterFormCommand<TSelectEleveForm>(accueil, "ScolariteEleveGenererlesCarteAccess", [](TSelectEleveForm& form) {
        form.documentToPrint = true;
        form.Prepare();
    });
    registerList(accueil, "ScolariteImprimerListeProvisoireDesEleves", ListeDesEleves::Provisoire);
    registerList(accueil, "ScolariteImprimerListeDesElevesEnRegle", ListeDesEleves::EnRegle);
    registerList(accueil, "ScolariteImprimerListeDesElevesInsolvables", ListeDesEleves::Insolvables);
    registerList(accueil, "Listedesnouveauxlves1", ListeDesEleves::Nouveaux);
    accueil.SetMenuCommand(QStringLiteral("ScolariteEleveChargerLesPhotosMenuItem"),
                           [window] { ChargerLesPhotos(UserSessionOf(*window).Login, window); });
    RegisterFormCommand<TFormTransfertEleve>(accueil, "ScolariteEleveTransfererListeEleves");
    accueil.SetMenuCommand(QStringLiteral("ScolariteEleveAjouterunancienlveMenuItem"), [window] {
        OpenPreparedForm(window, [window] {
            // Built with make_unique rather than a Create, taking the user session and the
            // settings that ServerSettings returns for an empty QString.
            auto form = std::make_unique<TFormAjouterAncienEleve>(UserSessionOf(*window),
                                                                  window->ServerSettings(QString()), window);
            // A failed Prepare hands nullptr back to OpenPreparedForm, as the Create-based forms
            // do when they have nothing to show.
            return form->Prepare() ? std::move(form) : nullptr;
        });
    });
    RegisterFormCommand<TFormGestionGroupeEleve>(accueil, "MenuScolariteGestiondesgroupesdlves");
    // An explicit callback that does nothing with the form, where the transfer and group commands
    // pass none.
    RegisterFormCommand<TFormGenerationMatricule>(accueil, "ParamGenerationMatricule", [](TFormGenerationMatricule&) {});
}
