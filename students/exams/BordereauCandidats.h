#pragma once

#include "platform/report/Report.h"
#include "students/exams/CandidaturesExamen.h"

#include <QList>
#include <QString>

// The candidate list sent to the exam authority ("BORDEREAU NOMINATIF DES
// CANDIDATS"), A4 landscape: one line per candidate with his identity, EPS
// status and optional-test codes, and a summary of the candidates by sex, by
// EPS status and by optional test, each part on request. The BAC/Probatoire
// and the BEPC layouts share it; they differ in their header, their columns
// and the optional tests they count.
class TBordereauCandidats {
public:
    TBordereauCandidats(const TBordereauCandidats&) = delete;
    TBordereauCandidats& operator=(const TBordereauCandidats&) = delete;
    virtual ~TBordereauCandidats() = default;

    Report QuickRep1;

    // Set by the dialog before printing.
    QList<CandidaturesExamen::Candidature> ListeCandidat;
    CandidaturesExamen::Candidature UnCandidat;
    int Index = 0;

    // Counted while the lines print, girls and boys per test.
    int nb_fille = 0, nb_garcon = 0;
    int nb_chimie = 0, nb_fille_Chimie = 0, nb_garcon_chimie = 0;
    int nb_physique = 0, nb_fille_Physique = 0, nb_garcon_Physique = 0;
    int nb_svt = 0, nb_fille_SVT = 0, nb_garcon_SVT = 0;
    int nb_Info = 0, nb_fille_Info = 0, nb_garcon_Info = 0;
    int nb_Dessin = 0, nb_fille_Desin = 0, nb_garcon_Dessin = 0;
    int nb_ESF = 0, nb_fille_ESF = 0, nb_garcon_ESF = 0;
    int nb_Musique = 0, nb_fille_Musique = 0, nb_garcon_Musique = 0;
    int nb_apte = 0, nb_apte_fille = 0, nb_apte_garcon = 0;
    int nb_inapte = 0, nb_inapte_fille = 0, nb_inapte_garcon = 0;

    int NB_LIGNE_PAR_PAGE = 0;
    int NB_LIGNE = 0;
    bool Limite_Number_Line_Per_Page = false;
    int page_count = 0;
    bool Afficher_Effectif_Total = true;
    bool Afficher_Stat_EPS = true;
    bool Afficher_Stat_EF = true;

    // The establishment, exam, series and session lines; annee is the school
    // year chosen at login (its second year is the session).
    void PrintHeader(const TCExamen& examen, const TCSerie& serie, const QString& annee);

    // "SESSION : 2012" for 2011/2012.
    static QString Session(const QString& annee);

protected:
    explicit TBordereauCandidats(bool bepc);

private:
    struct OptionalTest {
        QString label;
        int* total;
        int* girls;
        int* boys;
    };

    void buildTitle();
    void buildColumns();
    void buildSummary();
    void buildFooter();
    void resetCounters();
    bool nextCandidate();
    void count(const TCEleveExamen& candidate);
    void fillSummary();
    QList<OptionalTest> optionalTests();

    bool m_bepc;
    ReportBand* m_detail = nullptr;
    ReportItem* m_signatureLeft = nullptr;
    ReportItem* m_signatureRight = nullptr;
    QList<ReportItem*> m_testLabels;
    QList<ReportItem*> m_testCounts;
};
