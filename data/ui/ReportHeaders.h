#pragma once

#include <QString>

class Report;
class ReportItem;

// The bilingual title band of printed lists and statements: national header
// lines, the establishment's names, mottos, address line, logo and the school
// year, filled into the named items of a report just before it prints. A
// report that lacks one of the named items simply does not get that field.
//
// Names filled by InitReportHeader: QRLabelTitre1FR..QRLabelTitre3FR,
// QRLabelTitre1EN..QRLabelTitre3EN, QRLabelNomEtablissementFrancais/Anglais,
// QRLabelDeviseFrancais/Anglais, QRLabelBoitePostaleTelephoneVilleFrancais/Anglais,
// QRLabelAnneeScolaireFrancais/Anglais and the image LogoQRImage.

// Sets the text of the report's item of that name, when there is one. Never
// raises: a failure plays the failure sound and shows the error.
void SetQRLabelCaptionByName(Report& form, const QString& labelName, const QString& caption);

// Header lines from the year's parameters (with their defaults), the
// establishment from its record of the year chosen at login, and the school
// year. Database errors reach the caller.
void InitReportHeader(Report& form, const QString& anneeScolaire);

// The header of the receipt and of the journal printout: names, mottos,
// address lines and logo from the establishment's record of that year, the
// year lines from its code. Null items are left alone; with honourLogoSwitch,
// the year's parameter REPORT_DISPLAY_LOGO_ON_REPORT "0" hides the logo.
void InitDocumentsHeader(bool honourLogoSwitch, ReportItem* logoImage, ReportItem* nameFrLabel,
                         ReportItem* nameEnLabel, ReportItem* mottoFrLabel, ReportItem* mottoEnLabel,
                         ReportItem* addressFrLabel, ReportItem* addressEnLabel, ReportItem* yearFrLabel,
                         ReportItem* yearEnLabel, const QString& anneeScolaire);

// The French post-box line of the establishment: "B.P. 123 Tél. 4567 Nordville".
QString FrenchAddressLine(const QString& box, const QString& phone, const QString& city);
