#pragma once

#include "platform/report/Report.h"
#include "students/record/StudentSession.h"

#include <QList>
#include <QString>


// The school certificate of one student, one A4 portrait page. For the active
// school year it certifies that the student is enrolled; for an archived year
// it attests that he was, under the identity, head of establishment and logo
// of the active year (the school as it stands when the paper is delivered).
//
// The caller fills it with PrintCertificatDeScolarite, sets the footer line
// QRLabelPiedDePage, then previews or prints QuickRepCertificatDeScolarite.
class TCertificatDeScolariteF {
public:
    explicit TCertificatDeScolariteF(const StudentSession& session);
    TCertificatDeScolariteF(const TCertificatDeScolariteF&) = delete;
    TCertificatDeScolariteF& operator=(const TCertificatDeScolariteF&) = delete;

    Report QuickRepCertificatDeScolarite;

    // Fills the certificate of the student; false after a refusal or an error,
    // whose message has then been shown.
    bool PrintCertificatDeScolarite(const QString& Matricule);

    // Title band: the establishment's side of the header and its logo.
    ReportItem* QRLabelDelegationRegionale;
    ReportItem* QRLabelDelegationDepartementale;
    ReportItem* QRLabelNomEtablissementFrancais;
    ReportItem* QRLabelBoitePostaleTelephoneVilleFrancais;
    ReportItem* QRImageLogoEtablissement;
    // Detail band.
    ReportItem* TitreQRLabel;
    ReportItem* QRLabelNomResponsable;
    ReportItem* QRLabelQualiteDuResponsableEtEtablissement;
    ReportItem* QRLabelCivilite;
    ReportItem* QRLabelNomEleve;
    ReportItem* QRLabelMatriculeEleve;
    ReportItem* QRLabelLieuDeNaissanceEleve;
    ReportItem* QRLabelDateDeNaissanceEleve;
    ReportItem* QRLabelNomDeLaMere;
    ReportItem* QRLabelNomDuPere;
    ReportItem* QRLabel10; // the enrolment sentence
    ReportItem* QRLabelClasseEleve;
    ReportItem* QRLabelAnneeScolaireFrancais;
    ReportItem* QRLabelFaitVIlle;
    ReportItem* QRLabelQualiteResponsable;
    ReportItem* QRImagePhotoEleve;
    // Page footer: a line the caller fills.
    ReportItem* QRLabelPiedDePage;

private:
    void buildTitle();
    void buildDetail();
    void buildFooter();
    // Places the pieces of each sentence one after the other, as they read.
    void flowSentences();

    // Each step shows its own message and returns false when it refuses.
    bool fillStudent(const QString& Matricule);
    bool findReferenceYear(QString& referenceYear);
    void fillEstablishment(const QString& referenceYear);

    StudentSession m_session;
    QList<QList<ReportItem*>> m_sentences;
};
