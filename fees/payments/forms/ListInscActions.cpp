/*
 * Carries out the actions the enrolled-student picker starts on one chosen student: setting his
 * fees, printing a school certificate, taking a payment, applying a reduction and previewing his
 * payment list. Each action fills its form or report from the EleveInscrit and the session and
 * shows it modally. Forms live in a unique_ptr or on the stack, so they are gone when the call
 * returns. Refusals are checked first and shown as a warning before anything opens. Versement may
 * run the fee-setting form silently before the payment form, and FraisAPercevoir and
 * RefusDeReduction can also be called on their own.
 */
#include "fees/payments/forms/ListInscActions.h"

#include "data/entities/UnitCMotifReduction.h"
#include "data/entities/UniteCFrais.h"
#include "data/UnitParametres.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentTotals.h"
#include "fees/payments/engine/ListeInscrits.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/forms/UniteVersementPensionArbitraire.h"
#include "fees/payments/reports/UnitImprimeListeVersementEleve.h"
#include "forms/FeeSetupTexts.h"
#include "fees/setup/UniteReduireFais.h"
#include "fees/setup/UnitParametrageFraisParEleve.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "students/lists/CertificatDeScolariteU.h"
#include "students/record/StudentSession.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>

#include <memory>

namespace {

// Class code and label joined, e.g. code "6A" with label "Sixième A" gives "6A -- Sixième A".
QString classeText(const EleveInscrit& eleve)
{
    return eleve.code_classe + QStringLiteral(" -- ") + eleve.lib;
}

// The fees-per-student form on the student's fees free of payments; nothing
// when there is none, which is told unless the caller wants silence.
bool ouvrirFraisParEleve(QWidget* owner, const StudentSession& session, const EleveInscrit& eleve,
                         const QString& suffix, bool silencieux)
{
    auto form = std::make_unique<TFormParametrageFraisParEleve>(session, owner);
    // The fee list is read before anything is shown; empty means every fee of his level already
    // has a payment.
    const QString liste = form->FraisAvecAucunVersement(eleve.mat, eleve.niveau);
    if (liste.isEmpty()) {
        // Versement passes silencieux true, so a student with no free fee goes straight on to the
        // payment without this message.
        if (!silencieux)
            MessageDialogs::Plain(
                QStringLiteral("Cet élève a déjà effectué des versements dans tous les frais paramétrés pour son "
                               "niveau.\r\nImpossible de modifier les frais qu'il doit payer"),
                owner);
        // False tells the caller nothing was shown.
        return false;
    }
    form->ListeIDFrais = liste;
    form->Matricule = eleve.mat;
    form->Nom = eleve.nom;
    form->Prenom = eleve.pnom;
    form->Code_Classe = eleve.code_classe;
    form->Code_Niveau = eleve.niveau;
    form->LabelFraisEleve->setText(QStringLiteral("Frais attribués à l'élève ") + eleve.nom + QLatin1Char(' ')
                                   + eleve.pnom + QStringLiteral(" -- ") + eleve.mat + QStringLiteral(" -- ")
                                   + eleve.code_classe);
    form->LoadFraisEleve();
    form->LoadFraisNiveau();
    // The title differs only by the suffix each caller passes.
    form->setWindowTitle(FeeSetupCaption(suffix));
    ShowModal(*form);
    return true;
}

} // namespace

namespace ListInscActions {

bool FraisDeLEleve(QWidget* owner, const StudentSession& session, const EleveInscrit& eleve)
{
    // Not silent: here the user asked for the fees, so he is told when none can be changed.
    return ouvrirFraisParEleve(owner, session, eleve, QStringLiteral(" -- Paramétrage des tranches par élève"),
                               false);
}

void CertificatDeScolarite(QWidget* owner, const StudentSession& session, const EleveInscrit& eleve)
{
    // On the stack, so the report is destroyed when this call returns.
    TCertificatDeScolariteF certificat(session);
    certificat.QuickRepCertificatDeScolarite.setCaption(
        FeeSetupCaption(QStringLiteral(" - Imprimer un certificat de scolarité")));
    // When printing reports failure, nothing is previewed.
    if (!certificat.PrintCertificatDeScolarite(eleve.mat))
        return;
    // The body carries the date of the paper; the footer tells when this copy was printed.
    const QDateTime now = QDateTime::currentDateTime();
    // Time as 24-hour HH:mm, e.g. 09:05.
    certificat.QRLabelPiedDePage->setText(QStringLiteral("Imprimé le ") + FeeDateText(now.date())
                                          + QStringLiteral(" à ") + now.time().toString(QStringLiteral("HH:mm")));
    PreviewModal(certificat.QuickRepCertificatDeScolarite, owner);
}

QString FraisAPercevoir(const StudentSession& session, const EleveInscrit& eleve)
{
    // The fees the login may collect from this student, turned into one id list text.
    return TCFrais::ListeFraisToListeStringId(TCFrais::GetFraisToPay(session.Login, eleve.mat));
}

bool Versement(QWidget* owner, const StudentSession& session, const EleveInscrit& eleve)
{
    // Whoever may set a student's fees settles them before taking his money.
    if (session.HasRight(QStringLiteral("PARAMETRE_FRAIS_PAR_ELEVE")))
        ouvrirFraisParEleve(owner, session, eleve, QStringLiteral(" -- Paramétrage des frais par élève"), true);
    // Read after the fee form has closed, so the list reflects what was set there.
    const QString ids = FraisAPercevoir(session, eleve);
    // The fees he may collect from him are paid up, and others remain: the
    // same word as when he may collect none of them.
    if (PaymentEntryRules::OwesOnlyFeesNotCollectable(eleve.mat, ids)) {
        // Warned and false returned before the payment form is built.
        MessageDialogs::Warning(PaymentEntryRules::FraisNonAutorises, owner);
        return false;
    }
    auto form = std::make_unique<TVersementPensionArbitraire>(session, owner);
    form->ListeIdFrais = ids;
    TCMotifReduction::LoadComboBox(form->ComboBoxMotifReduction, session.Annee, false);
    // The first reason is preselected only when the combo holds any.
    if (form->ComboBoxMotifReduction->count() > 0)
        form->ComboBoxMotifReduction->setCurrentIndex(0);
    form->Matricule = eleve.mat;
    form->Nom = eleve.nom;
    form->Prenom = eleve.pnom;
    // An invalid birth date gives an empty text rather than a formatted one.
    form->DateDeNaissance = eleve.dnais.isValid() ? FeeDateText(eleve.dnais) : QString();
    form->LieuDeNaissance = eleve.lnais;
    form->Classe = classeText(eleve);
    form->Code_Classe = eleve.code_classe;
    form->Code_Niveau = eleve.niveau;
    // Called once every field above is set.
    form->initComponents();
    // Without the multi-bank option the money goes to the cash desk: no bank to choose.
    form->LoadListeBanque();
    form->setWindowTitle(FeeSetupCaption(QStringLiteral(" -- Effectuer un versement arbitraire")));
    ShowModal(*form);
    return true;
}

// Refuses when anything is already paid and the reduction-after-payment parameter is not "1". An
// unset parameter reads as "0", so a student who has paid anything at all is refused.
QString RefusDeReduction(const StudentSession& session, const EleveInscrit& eleve)
{
    // The reduction is spread over instalments that payments already cover,
    // which only a school that allows it may do.
    if (ToCents(TotalDejaverser(eleve.mat, QString())) != 0
        && TParametre::GetParamValueText(session.Annee, PaymentEntryRules::ParamReductionApresVersement, QStringLiteral("0"))
               != QLatin1String("1"))
        return QStringLiteral("Cet élève a déjà effectué un versement.\r\n Impossible de réduire les frais.\r\n"
                              "Veuillez annuler tous les versements effectués par cet élève avant de réaliser "
                              "cette opération.");
    // Empty: the reduction may go on.
    return {};
}

void ReductionDeFrais(QWidget* owner, const StudentSession& session, const EleveInscrit& eleve)
{
    const QString refus = RefusDeReduction(session, eleve);
    if (!refus.isEmpty()) {
        MessageDialogs::Warning(refus, owner);
        return;
    }
    auto form = std::make_unique<TFormReduireFais>(session, owner);
    // Without any reduction reason recorded, the form is never shown.
    if (!form->LoadMotifsReduction()) {
        MessageDialogs::Warning(QStringLiteral("Aucun motif de reduction enregistrer.\r\n Veuillez d'abord "
                                               "enregistrer les motifs de reduction."),
                                owner);
        return;
    }
    form->Matricule = eleve.mat;
    form->NomPrenom = eleve.nom + QLatin1Char(' ') + eleve.pnom;
    form->Classe = classeText(eleve);
    // The fees offered are those of his level.
    form->LoadFrais(eleve.niveau);
    form->setWindowTitle(FeeSetupCaption(QStringLiteral(" -- Appliquer une réduction à un frais pour un élève donné")));
    ShowModal(*form);
}

void ListeDesVersements(QWidget* owner, const StudentSession& session, const EleveInscrit& eleve)
{
    // Built for the session's year and destroyed on return.
    TFormImprimeListeVersementEleve liste(session.Annee);
    liste.Matricule = eleve.mat;
    liste.Nom = eleve.nom + QLatin1Char(' ') + eleve.pnom;
    liste.CLasseEleve = classeText(eleve);
    // A student who has paid nothing has been told so: there is no list to show.
    if (liste.PrintEtat())
        PreviewModal(liste.QuickRep1, owner);
}

} // namespace ListInscActions
