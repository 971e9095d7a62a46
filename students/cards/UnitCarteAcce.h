#pragma once

#include "data/entities/UniteCFrais.h"
#include "platform/report/Report.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class TCEleve;

// The access card: A4 portrait, two columns of two cards (95 x 132.3 mm, framed).
// A card carries the school's identity, the student's identity and photo, and
// up to eight fee lines (the fee and its last due date). It reads no database
// but the due dates: everything else comes from its fields and the students
// handed to it, which it only reads (their owner is the picker).
class TFormCarteAcce {
public:
    TFormCarteAcce();
    TFormCarteAcce(const TFormCarteAcce&) = delete;
    TFormCarteAcce& operator=(const TFormCarteAcce&) = delete;

    static constexpr int LignesFrais = 8;

    QList<std::shared_ptr<const TCEleve>> ListeDesEleves; // one card each, in order
    QMap<QString, QList<TCFrais>> ListeDesFrais;          // by matricule: the fees printed on his card
    QList<TCFrais> LFrais;                                // the fees of the card being filled
    int eleve_count = 0;                                  // cards already produced
    QString NomEtablissementFR;
    QString NomEtablissementEN;
    QString BoitePostale;
    QString Telephone;
    QString Localisation;
    QString AnneeScolaire;

    // The logo copied onto every card; the caller loads it.
    ReportItem QRImageLogoTmp{ReportItemKind::Image, QRectF(0, 0, 20, 20)};

    Report QuickRep1;
    ReportBand* DetailBand1;

    void QuickRep1BeforePrint();
    // Fills the next card; false when every student has his.
    bool QuickRep1NeedData();
    void DetailBand1BeforePrint();

private:
    void buildCard();
    ReportItem& item(const QString& name) const;
    void fillCard(const TCEleve& eleve);
};
