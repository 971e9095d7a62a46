#pragma once

#include "platform/report/Report.h"

#include <QList>
#include <QString>

#include <memory>

class TCEleve;

// The bilingual student identity card, 85 x 55 mm, two cards side by side and
// five rows to an A4 page. It reads no database: everything it prints comes
// from its public fields, its three picture holders and the students handed
// to it, which it owns from then on.
class TCarteScolaireStandard {
public:
    TCarteScolaireStandard();
    TCarteScolaireStandard(const TCarteScolaireStandard&) = delete;
    TCarteScolaireStandard& operator=(const TCarteScolaireStandard&) = delete;

    QString titre1FR, titre2FR, titre3FR; // French header lines
    QString titre1EN, titre2EN, titre3EN; // English header lines
    QString SchoolName;                   // the establishment line
    QString SIDCardText;                  // the card's title
    QString SchoolYear;
    QString QualiteResponsable;           // title of the head of establishment
    QString NomResponsable;               // the head's name
    QList<std::shared_ptr<TCEleve>> ListeDesEleves; // one card each, in list order
    QString parenttxt;                    // parents line of the card being filled
    int eleve_count = 0;                  // next student to print

    // Picture holders outside the printed area, copied onto every card; the
    // caller loads them or clears them.
    ReportItem SignatureTmpQRImage{ReportItemKind::Image, QRectF(0, 0, 18.5, 7.9)};
    ReportItem QRImageLogoTmp{ReportItemKind::Image, QRectF(0, 0, 18.5, 7.9)};
    ReportItem QRImageSchoolStampTmp{ReportItemKind::Image, QRectF(0, 0, 18.5, 7.9)};

    Report QuickRep1;
    ReportBand* DetailBand1;

    void QuickRep1BeforePrint();
    // Fills the next card; false when every student has his.
    bool QuickRep1NeedData();
    void DetailBand1BeforePrint();

private:
    void buildCard();
    ReportItem& item(const char* name) const;
    void fillCard(const TCEleve& eleve);
};
