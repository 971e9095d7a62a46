#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"

#include <QDate>
#include <QString>

// The printed audit journal: A4 landscape, the establishment's bilingual
// header with the title, the period and the column titles on the first page,
// one ruled row per journal entry on one or two lines whose cells all take
// the height of the tallest, and "Imprimé le" with the page number at the
// foot of every page.
class TImprimeJournal {
public:
    // rows: those of JournalQuery (date_heure, utilisateur, domaine,
    // operation, poste, libelle).
    explicit TImprimeJournal(const ReportDataSource& rows);

    Report QuickRep1;

    // "JOURNAL DES OPÉRATIONS", or the journal of one user when a login is given.
    void SetTitre(const QString& nom, const QString& login);
    void SetPeriode(const QDate& debut, const QDate& fin);
    // The establishment's names, mottos, address, logo and the school year.
    // Database errors reach the caller.
    void InitHeader(const QString& anneeScolaire);

private:
    void addTitleBand();
    void addDetailBand(const ReportDataSource& rows);
    void addPageFooter();
};
