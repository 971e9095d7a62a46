/*
 * Drives every printed report of the program against one school year whose text columns are filled
 * to their declared length, and checks the documents those reports produce. SetUp loads the year
 * and pads its texts. It then installs preview and print handlers that append each prepared
 * ReportDocument to documents. walk clears that list, runs one report's print action and passes
 * each document to faultsOf, which also calls rowsOutOfSight and uses the module's tables of keys
 * and whole texts. Faults from all reports gather in one list, so the single test names them all
 * at the end. Texts cut with an ellipsis that are not on the must-be-whole lists are only counted
 * and printed.
 */
#include "expenses/UnitBilanFinancier.h"
#include "expenses/UnitParamImpressionBIlanEntreesSorties.h"
#include "expenses/idepenseU.h"
#include "fees/payments/engine/ListeInscrits.h"
#include "fees/payments/forms/ListInscActions.h"
#include "fees/payments/forms/ReceiptPrint.h"
#include "fees/payments/reports/JournalResumeVersementsU.h"
#include "fees/payments/reports/UnitBilanReduction.h"
#include "fees/payments/reports/UnitBilanVersement.h"
#include "fees/payments/reports/UniteBilanVersementResume.h"
#include "fees/payments/reports/selectdateU.h"
#include "fees/payments/reports/selectnivU.h"
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPrintable.h"
#include "platform/report/ReportPrinting.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SelectAllCheckBox.h"
#include "shell/MainWindowPrintedLists.h"
#include "shell/admin/JournalU.h"
#include "shell/structure/StructureFixture.h"
#include "students/bulk/RechercheDesDoublonsU.h"
#include "students/cards/SelectEleve.h"
#include "students/exams/ParamImprimeCandidatExamen.h"
#include "students/lists/ListeDesEleves.h"
#include "students/lists/UnitCriteImpressionListeDesELeves.h"
#include "students/record/StudentSession.h"
#include "support/PrintedTextFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>

#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <iostream>
#include <functional>

namespace {

// Each fee is tied to levels 6E and 5E with one instalment of 1000 charged to every student.
// payLines uses this count to derive a receipt's net amount and balance.
constexpr int feeCount = 63;
// The first student's receipt pays this many of the 63 fees: 60 000 paid, leaving a balance of 3
// 000.
constexpr int linesOnTheReceipt = 60;
// Students 11A001 to 11A040. Every tenth one goes to class 5A and the rest to 6A.
constexpr int studentCount = 40;

// Every text a school types at its column's full length, read from the
// schema: the pattern's words, hyphens and blanks repeated after what the
// row held (so that names stay apart).
struct LongColumn {
    const char* table;
    const char* column;
    // RPAD repeats this text after the column's current value until the declared length is
    // reached. Each pattern starts with a blank or a hyphen, so the padding stays apart from the
    // text already there.
    const char* pattern;
};
// Used for name columns: the hyphens give a renderer places to break.
const char* const surnames = "-NGUEMA-ABESSOLO-MBARGA-ONDOUA-ESSOMBA";
const char* const words = " Saint-Louis-de-la-Grande-Rivière";
// Each entry must name a column for which information_schema gives a character length.
// lengthenTexts asserts exactly one row per entry.
const LongColumn longColumns[] = {
    {"configuration", "nom_fr", words},        {"configuration", "nom_en", words},
    {"configuration", "devise_fr", words},     {"configuration", "devise_en", words},
    {"configuration", "boite_postale", words}, {"configuration", "ville", words},
    {"configuration", "telephone", words},     {"configuration", "adresse", words},
    {"configuration", "localisation", words},  {"configuration", "civilite_responsable", words},
    {"configuration", "nom_responsable", surnames},
    {"configuration", "prefixe_qualite_responsable", words},
    {"configuration", "qualite_responsable", words},
    {"configuration", "prefixe_region", words}, {"configuration", "region", words},
    {"configuration", "region_en", words},     {"configuration", "prefixe_departement", words},
    {"configuration", "departement", words},   {"configuration", "departement_en", words},
    {"personne", "nom", surnames},             {"personne", "pnom", " Jean-Pierre Emmanuel Christian"},
    {"personne", "tel", " 699-00-11-22"},      {"eleve", "pere", surnames},
    {"eleve", "mere", surnames},               {"eleve", "tuteur", surnames},
    {"eleve", "lnais", words},                 {"classe", "lib", words},
    {"niveau", "nom", words},                  {"section", "libelle", words},
    {"langue", "libelle", words},              {"frais", "libelle", words},
    {"banque", "nom", words},                  {"catcharge", "lib", words},
    {"charge", "lib", words},                  {"groupeeleve", "nom_groupeeleve", words},
    {"motif_reduction", "motif", words},       {"reduction_frais", "motif", words},
    {"utilisateur", "nom", surnames},          {"examens", "nom", words},
    {"series", "nom", words},                  {"journal", "poste", words},
    {"journal", "domaine", words},             {"journal", "operation", words},
};

// Texts that a reader must find whole, whatever their length: every report's
// title (those built from the fees chosen among them), the pupil's and the
// head's names on the certificate, the names on the one-column list, an
// audit journal row, a fee's heading on the fees of a level.
const QStringList wholeTitles = {"QRLabel1", "TitreQRLabel", "QRLabelTitre"};
// Each key is a report name, a slash and an item name, the same form faultsOf builds. Unlike
// wholeTitles, these texts count only in their own report.
const QStringList wholeTexts = {"Certificat de scolarité/QRLabelNomEleve", "Certificat de scolarité/QRLabelNomResponsable",
                                "Liste des élèves 1/NameSurnameQRLabel", "Liste des élèves 1/ParentContactQRLabel",
                                "Journal des opérations/QRDBTextLibelle", "Frais par niveau/QRExprFrais",
                                "Reçu/QRLabelNom"};

// Words a school may type without a blank or a hyphen to break at: a
// parent's phone with its country code, a surname of 41 letters, and a
// name of a hundred letters in one word.
const QString phone = QStringLiteral("+237699001122");
// 41 letters with no place to break, written as the surname of every third student.
const QString surname41 = QStringLiteral("MBARGANGUEMAABESSOLOONDOUAESSOMBAATANGANA");
// The 33-letter pattern repeated four times gives 132 letters, which left trims to 100.
const QString word100 = QStringLiteral("NGUEMAABESSOLOMBARGAONDOUAESSOMBA").repeated(4).left(100);

// The text that tells which row a reader holds, on every detail row of a
// report: it must be printed whole where the row is.
const QMap<QString, QString> rowKeys = {{"Liste des élèves 0", "QRDBText1"},
                                        {"Liste des élèves 1", "RegistrationNumberQRLabel"},
                                        {"Bilan détaillé des versements", "QRDBTextMat"}};
// Matches the matricules loadYear creates, 11A followed by three digits such as 11A007. A key text
// holding anything else, cut or padded, counts as not read.
const QRegularExpression matricule(QStringLiteral("^11A\\d{3}$"));

// Headings that must keep a text whatever the names around it.
struct HeadingKey {
    const char* report;
    const char* item;
    const char* text;
};
// On the receipt, QRLabelSuiteRecu must still hold the paying student's matricule 11A001, whose
// surname writeUnbreakableWords sets to the 100-letter word.
const HeadingKey headingKeys[] = {{"Reçu", "QRLabelSuiteRecu", "11A001"}};

// Each report of the program laid out on a year whose texts are at their
// columns' full length (names of a hundred characters with hyphens, 63 fees,
// a receipt of 60 lines, a journal row naming a payment): no text leaves its
// box or the page, no band runs over the page footer, and every row a report
// reads is printed.
class ReportWalkTest : public StructureFixture {
protected:
    // The year is loaded before lengthenTexts so the padding reaches every inserted row. The two
    // handlers replace showing or printing a report with keeping its prepared document.
    void SetUp() override
    {
        StructureFixture::SetUp();
        session.Droits = everyRight();
        grantRights(session.Login, everyRight());
        // Copies only the UserSession base of the StudentSession, so the student forms run with
        // the same login and every right.
        static_cast<UserSession&>(students) = session;
        addUser(QStringLiteral("caisse"), QStringLiteral("x"));
        loadYear();
        lengthenTexts();
        // Previewing and printing both end here: the report is prepared and its document appended
        // to documents, which walk then examines.
        SetPreviewHandler([this](ReportPrintable& report) { documents.append(report.prepare()); });
        SetPrintHandler([this](ReportPrintable& report) { documents.append(report.prepare()); });
    }

    void TearDown() override
    {
        SetPrintHandler({});
        StructureFixture::TearDown();
    }

    // Inserts in dependency order: levels and classes before students, fees before their
    // instalments and each student's share, and instalments before the receipts whose payments
    // pick them by id.
    void loadYear()
    {
        year("INSERT INTO configuration (nom_fr) VALUES ('Collège')");
        addSchoolStructure();
        year("INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('5E', 'Cinquième', 2, 1)");
        year("INSERT INTO classe (code, lib, niv, id_langue) VALUES ('5A', 'Cinquième A', '5E', 1)");
        year("INSERT INTO banque (nom, numero_compte) VALUES ('Caisse', '001')");
        // All students share this one group.
        const int groupe = year("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('Famille')").lastInsertId.toInt();
        for (int i = 1; i <= studentCount; ++i) {
            const QString mat = QStringLiteral("11A%1").arg(i, 3, 10, QLatin1Char('0'));
            year("INSERT INTO personne (mat, nom, pnom, nat, typ) VALUES (?, ?, 'Marie', 'Camerounaise', 'élève')",
                 {mat, QStringLiteral("NOM%1").arg(i % 30)});   // some namesakes
            year("INSERT INTO eleve (mat, sexe, dnais, lnais, pere, mere, tuteur, idclasse, id_groupeeleve) "
                 "VALUES (?, ?, '2000-05-06', 'Douala', 'Père', 'Mère', 'Tuteur', ?, ?)",
                 {mat, i % 2 ? "F" : "M", i % 10 ? "6A" : "5A", groupe});
            year("INSERT INTO photos (matricule) VALUES (?)", {mat});
            // Multiples of 3 get en_regle 0, the others 1. For example, 11A003 gets 0 and 11A004
            // gets 1.
            year("UPDATE eleve SET en_regle = ? WHERE mat = ?", {i % 3 ? "1" : "0", mat});
            // Every student is a candidate of exam 1, series 1.
            year("INSERT INTO eleve_examen (mat_eleve, num_examen, num_serie, eps) VALUES (?, 1, 1, 'A')", {mat});
        }
        for (int f = 1; f <= feeCount; ++f) {
            // Labels run from Frais 01 to Frais 63, and each fee's priority equals its number.
            const int frais = year("INSERT INTO frais (libelle, montant, priorite) VALUES (?, 1000, ?)",
                                   {QStringLiteral("Frais %1").arg(f, 2, 10, QLatin1Char('0')), f})
                                  .lastInsertId.toInt();
            for (const char* niveau : {"6E", "5E"})
                year("INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (?, ?)", {frais, niveau});
            const int tranche = year("INSERT INTO tranche (id_frais, ordre, montant, date_limite_payement) "
                                     "VALUES (?, 1, 1000, '2011-10-15')",
                                     {frais})
                                    .lastInsertId.toInt();
            // Gives every student already inserted a share of 1000 in this instalment, so each
            // student owes 63 000 in all.
            year("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant) SELECT mat, ?, 1000 FROM eleve", {tranche});
            // The session's login is authorised on each fee.
            year("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (?, ?)", {frais, session.Login});
        }
        const int motif = year("INSERT INTO motif_reduction (motif) VALUES ('Bourse')").lastInsertId.toInt();
        // The scholarship takes 500 off the lowest-id fee for 11A002.
        year("INSERT INTO reduction_frais (id_frais, mat_eleve, montant, motif, id_motif) "
             "SELECT MIN(id), '11A002', 500, 'Bourse', ? FROM frais",
             {motif});
        // The first student pays 60 of his fees on one receipt, the second one fee.
        payLines(QStringLiteral("00001/12"), QStringLiteral("11A001"), linesOnTheReceipt);
        payLines(QStringLiteral("00002/12"), QStringLiteral("11A002"), 1);
        // Adds one journal row for each student whose matricule starts with 11A0, which covers all
        // 40. Each label has four lines joined with CR LF, names 11A001 and carries that row's
        // student name.
        year("INSERT INTO journal (utilisateur, libelle, poste, operation, domaine, `date`, heure) "
             "SELECT 'admin', CONCAT('Enregistrement du versement de l''élève 11A001 - ', P.nom, ' ', P.pnom, "
             "'\\r\\nDe la classe de : 6A\\r\\nMontant du versement : 60 000\\r\\nNuméro de reçcu : 00001/12'), "
             "'POSTE', 'Ajout', 'Versements', CURDATE(), '08:00' FROM personne P WHERE P.mat LIKE '11A0%'");
        const int categorie = 1;
        const int charge = year("INSERT INTO charge (lib, id_categorie, reguliere) VALUES ('Craie', ?, 'N')", {categorie})
                               .lastInsertId.toInt();
        const int depense = year("INSERT INTO depense (numero_depense, date_depense) VALUES ('D-1', CURDATE())")
                                .lastInsertId.toInt();
        // One expense line of 2500 dated today, so the date-bounded expense and balance reports
        // have a row to print.
        year("INSERT INTO lignedepense (id_charge, id_depense, mtant) VALUES (?, ?, 2500)", {charge, depense});
    }

    void payLines(const QString& numero, const QString& mat, int lines)
    {
        year("INSERT INTO recu (numero, mat_eleve, montant_du_versement, net_a_payer, solde, `date`, heure, "
             "login_utilisateur, id_banque, numero_quitancier) VALUES (?, ?, ?, ?, ?, CURDATE(), '08:00', ?, 1, ?)",
             {numero, mat, 1000 * lines, 1000 * feeCount, 1000 * (feeCount - lines), session.Login, numero});
        year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) "
             "SELECT ?, TE.id, 1000 FROM tranche_eleve TE WHERE TE.mat_eleve = ? ORDER BY TE.id LIMIT " +
                 QString::number(lines),
             {numero, mat});
        year("INSERT INTO recu_frais (numero_recu, id_frais_niveau, montant_du_versement) "
             "SELECT ?, FN.id, 1000 FROM frais_niveau FN WHERE FN.code_niveau = '6E' ORDER BY FN.id_frais LIMIT " +
                 QString::number(lines),
             {numero});
        // montant_verse is set, not added to, so a second payLines for the same student replaces
        // the first amount.
        year("UPDATE eleve SET montant_verse = ? WHERE mat = ?", {1000 * lines, mat});
    }

    // Pads each listed column to the length the schema declares for it, keeping the existing text
    // in front.
    void lengthenTexts()
    {
        for (const LongColumn& column : longColumns) {
            const SqlResult declared = year(
                "SELECT CHARACTER_MAXIMUM_LENGTH AS length FROM information_schema.COLUMNS "
                "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND COLUMN_NAME = ?",
                {column.table, column.column});
            // A column that information_schema does not list stops the setup here.
            ASSERT_EQ(declared.size(), 1) << column.table << "." << column.column;
            // RPAD repeats or trims the pattern to exactly the declared length. COALESCE first
            // turns NULL into an empty text, because RPAD of NULL stays NULL.
            year(QStringLiteral("UPDATE `%1` SET `%2` = RPAD(COALESCE(`%2`, ''), ?, ?)")
                     .arg(QLatin1String(column.table), QLatin1String(column.column)),
                 {declared.value("length").toInt(), QString::fromUtf8(column.pattern)});
        }
        // The journal's label has no length of its own: a payment's four lines.
        writeUnbreakableWords();
    }

    // Runs after the padding, so these values replace the padded texts instead of being
    // lengthened.
    void writeUnbreakableWords()
    {
        // SUBSTRING(mat, 4) drops the 11A prefix, leaving the number. Even-numbered students get
        // the phone with its country code.
        year("UPDATE personne SET tel = ? WHERE MOD(CAST(SUBSTRING(mat, 4) AS UNSIGNED), 2) = 0", {phone});
        // Every third student gets the 41-letter surname. Multiples of 6 get both this and the
        // phone.
        year("UPDATE personne SET nom = ? WHERE MOD(CAST(SUBSTRING(mat, 4) AS UNSIGNED), 3) = 0", {surname41});
        // The receipt's pupil too: his name holds the first names after it.
        year("UPDATE personne SET nom = ? WHERE mat IN ('11A001', '11A005')", {word100});
        // A second journal row, timed 08:05, for 11A005, whose label now carries his 100-letter
        // name.
        year("INSERT INTO journal (utilisateur, libelle, poste, operation, domaine, `date`, heure) "
             "SELECT 'admin', CONCAT('Enregistrement du versement de l''élève ', P.mat, ' - ', P.nom, ' ', P.pnom, "
             "'\\r\\nDe la classe de : 6A\\r\\nMontant du versement : 60 000\\r\\nNuméro de reçcu : 00001/12'), "
             "'POSTE', 'Ajout', 'Versements', CURDATE(), '08:05' FROM personne P WHERE P.mat = '11A005'");
    }

    // What is wrong with a prepared document, each fault named with the
    // report, the page and the item.
    static QStringList faultsOf(const QString& report, const ReportDocument& document, QStringList& cuts)
    {
        // Faults from this document only. The caller appends them to the fixture's list.
        QStringList faults;
        // Pages are numbered from 1 in the messages.
        const auto fault = [&](int page, const QString& what) {
            faults.append(QStringLiteral("%1 p.%2: %3").arg(report).arg(page + 1).arg(what));
        };
        // An empty document is a fault. The page loops then simply find no pages.
        if (document.isEmpty())
            faults.append(report + QStringLiteral(": nothing printed"));
        // Counts detail bands over all pages, to be compared at the end with the number of rows
        // the document says it read.
        int detailBands = 0;
        for (int p = 0; p < document.pageCount(); ++p) {
            const ReportPage& page = document.pages[p];
            const QRectF sheet(QPointF(0, 0), page.sizeMm);
            // Starts at the page's foot and moves up to the top of the highest page footer band. A
            // page with no footer keeps its full height.
            double footerTop = page.sizeMm.height();
            for (const ReportPrintedBand& band : page.bands) {
                if (band.kind == ReportBandKind::PageFooter)
                    footerTop = qMin(footerTop, band.rect.top());
                if (band.kind == ReportBandKind::Detail)
                    ++detailBands;
            }
            for (const ReportPrintedBand& band : page.bands) {
                // Allows 0.001 mm of rounding. Footer bands themselves are not measured against
                // footerTop.
                if (band.kind != ReportBandKind::PageFooter && band.rect.bottom() > footerTop + 1e-3)
                    fault(p, QStringLiteral("band %1 runs over the footer (%2 > %3)")
                                 .arg(band.name).arg(band.rect.bottom()).arg(footerTop));
            }
            for (const ReportPrintedItem& item : page.items) {
                const QRectF rect = item.rect.normalized();   // a rule has no height
                if (rect.left() < -1e-3 || rect.top() < -1e-3 || rect.right() > sheet.right() + 1e-3
                    || rect.bottom() > sheet.bottom() + 1e-3)
                    fault(p, QStringLiteral("%1 leaves the page: %2").arg(item.name, item.text.left(40)));
                // U+2026 is the ellipsis that marks a cut text.
                if (item.isText() && item.text.endsWith(QChar(0x2026))) {
                    const QString cut = QStringLiteral("%1 p.%2: %3").arg(report).arg(p + 1).arg(item.name);
                    // Titles count in every report. The other whole texts count only under their
                    // own report's name.
                    if (wholeTitles.contains(item.name) || wholeTexts.contains(report + QLatin1Char('/') + item.name))
                        faults.append(cut + QStringLiteral(" is cut: ") + item.text.right(40));
                    else
                        cuts.append(cut);
                }
            }
            for (const QString& text : TextsOutOfTheirBoxes(page))
                fault(p, QStringLiteral("out of its box: ") + text.left(60));
            // Reports without a row key get an empty key. That turns off the key checks in
            // rowsOutOfSight but leaves the others on.
            for (const QString& what : rowsOutOfSight(page, footerTop, rowKeys.value(report)))
                fault(p, what);
            for (const HeadingKey& key : headingKeys) {
                for (const ReportPrintedItem& item : page.itemsNamed(QLatin1String(key.item))) {
                    // Items with this name are looked up in every report, but only the listed
                    // report's items must hold the text.
                    if (report == QLatin1String(key.report) && !item.text.contains(QLatin1String(key.text)))
                        fault(p, QStringLiteral("%1 lost %2: %3").arg(item.name, key.text, item.text));
                }
            }
        }
        // The headings never fill the first page.
        if (document.detailRecords > 0 && !document.isEmpty()
            && std::none_of(document.pages[0].bands.cbegin(), document.pages[0].bands.cend(),
                            [](const ReportPrintedBand& band) { return band.kind == ReportBandKind::Detail; }))
            faults.append(report + QStringLiteral(": the first page holds no row"));
        // Each record read must print as exactly one detail band. Forty rows read and 39 bands
        // printed is a fault, and so is a row printed twice.
        if (document.detailRecords > 0 && detailBands != document.detailRecords)
            faults.append(QStringLiteral("%1: %2 rows read, %3 printed")
                              .arg(report).arg(document.detailRecords).arg(detailBands));
        return faults;
    }

    static QString rectText(const QRectF& rect)
    {
        // Formats a rectangle as left,top widthxheight with two decimals, for example 10.00,25.50
        // 190.00x6.00.
        return QStringLiteral("%1,%2 %3x%4").arg(rect.left(), 0, 'f', 2).arg(rect.top(), 0, 'f', 2)
            .arg(rect.width(), 0, 'f', 2).arg(rect.height(), 0, 'f', 2);
    }

    // Where each detail row lands: inside the page's body, above the footer
    // and over no other band, each of its texts inside the row, and its key
    // (when the report has one) printed whole. A row counted but printed
    // where nobody reads it is a row lost.
    static QStringList rowsOutOfSight(const ReportPage& page, double footerTop, const QString& key)
    {
        // Layouts drawn in screen pixels end a hundredth of a millimetre
        // past their page's body: nobody reads that.
        constexpr double tolerance = 0.05;
        // Checks containment with the tolerance on every side, so a layout 0.01 mm past its body
        // still passes.
        const auto inside = [](const QRectF& outer, const QRectF& inner) {
            return inner.left() >= outer.left() - tolerance && inner.top() >= outer.top() - tolerance
                   && inner.right() <= outer.right() + tolerance && inner.bottom() <= outer.bottom() + tolerance;
        };
        QStringList faults;
        // One flag per band of this page, set when that band holds an item named as the key.
        QList<bool> keyed(page.bands.size(), false);
        for (const ReportPrintedItem& item : page.items) {
            // Only text items inside a detail band are checked. An item with no band has a
            // negative index and is skipped first, before indexing.
            if (item.bandIndex < 0 || page.bands[item.bandIndex].kind != ReportBandKind::Detail || !item.isText())
                continue;
            const QRectF row = page.bands[item.bandIndex].rect;
            if (!inside(row, item.rect.normalized()))
                faults.append(QStringLiteral("%1 lands outside its row (%2 in %3): %4")
                                  .arg(item.name, rectText(item.rect.normalized()), rectText(row), item.text.left(40)));
            if (!key.isEmpty() && item.name == key) {
                keyed[item.bandIndex] = true;
                // The key must be a whole matricule. An ellipsis or padding makes the match fail.
                if (!matricule.match(item.text).hasMatch())
                    faults.append(QStringLiteral("row key not read: \"%1\"").arg(item.text));
            }
        }
        for (int b = 0; b < page.bands.size(); ++b) {
            const ReportPrintedBand& band = page.bands[b];
            if (band.kind != ReportBandKind::Detail)
                continue;
            const QString row = QStringLiteral("row %1 at %2 mm").arg(band.name).arg(band.rect.top(), 0, 'f', 1);
            // A band with an empty body rectangle skips the body check.
            if (!band.body.isEmpty() && !inside(band.body, band.rect))
                faults.append(row + QStringLiteral(" leaves the page's body"));
            if (band.rect.bottom() > footerTop + tolerance)
                faults.append(row + QStringLiteral(" runs over the footer"));
            if (!key.isEmpty() && !keyed[b])
                faults.append(row + QStringLiteral(" prints no ") + key);
            // Each pair is compared from both sides, so two overlapping detail rows each report
            // the other. Bands that only touch, with overlap under the tolerance, pass.
            for (int other = 0; other < page.bands.size(); ++other) {
                const QRectF common = band.rect.intersected(page.bands[other].rect);
                if (other != b && common.width() > tolerance && common.height() > tolerance)
                    faults.append(row + QStringLiteral(" lies over ") + page.bands[other].name);
            }
        }
        return faults;
    }

    // Runs a report's print and checks each document it gave.
    void walk(const QString& report, const std::function<void()>& print)
    {
        // Both lists are cleared so that one report's documents and messages never count for the
        // next.
        documents.clear();
        messages.clear();
        print();
        if (documents.isEmpty())
            faults.append(report + QStringLiteral(": nothing printed (") + messageTexts().join(QLatin1Char('|')) + ')');
        for (const ReportDocument& document : documents) {
            // Faults and cuts go to the shared lists, so one failing report does not stop the
            // walk.
            faults += faultsOf(report, document, cuts);
            snapshot(report, document);
        }
    }

    // Set ORVANE_REPORT_SNAPSHOTS to a folder to look at the first pages,
    // and at each document as a PDF.
    static void snapshot(const QString& report, const ReportDocument& document)
    {
        // With the variable unset, nothing is written.
        const QString folder = qEnvironmentVariable("ORVANE_REPORT_SNAPSHOTS");
        if (!folder.isEmpty())
            ReportPrinting::SavePdf(document, QStringLiteral("%1/%2.pdf").arg(folder, QString(report).replace(QLatin1Char(' '), QLatin1Char('_'))));
        // Saves at most the first three pages as images, each named after the report with blanks
        // turned to underscores, plus the page number.
        for (int p = 0; !folder.isEmpty() && p < qMin(3, document.pageCount()); ++p)
            ReportRenderer::RenderPage(document.pages[p], 60).save(
                QStringLiteral("%1/%2-%3.png").arg(folder, QString(report).replace(QLatin1Char(' '), QLatin1Char('_'))).arg(p + 1));
    }

    // Reads 11A001 with his class and level in the columns EleveInscrit::FromRow takes. By then
    // his surname is the 100-letter word.
    EleveInscrit firstStudent()
    {
        const SqlResult rows = year("SELECT E.mat, P.nom, P.pnom, E.lnais, E.dnais, C.lib, C.niv AS niveau, "
                                    "C.code AS code_classe FROM eleve E INNER JOIN personne P ON P.mat = E.mat "
                                    "INNER JOIN classe C ON C.code = E.idclasse WHERE E.mat = '11A001'");
        return EleveInscrit::FromRow(rows, 0);
    }

    // The student-side session, sharing the fixture's login and rights from SetUp.
    StudentSession students;
    // Filled by the preview and print handlers, or directly by the receipt walk.
    QList<ReportDocument> documents;
    // Every fault of every report, checked once at the end of the test.
    QStringList faults;
    // Texts set at the floor and cut with an ellipsis in a box too small for
    // them, as the fit allows: told, not failed.
    QStringList cuts;
};

TEST_F(ReportWalkTest, EveryReportPrintsEveryRowAndEveryTextWithinItsBoxAndThePage)
{
    // Receipts, journal rows and the expense are dated CURDATE(), so every period below runs from
    // yesterday to today to include them.
    const QDate today = QDate::currentDate();
    using namespace MainWindowPrintedLists;
    walk("Liste des classes", [&] { Listedesclasses1Click(Year, nullptr); });
    walk("Liste des niveaux", [&] { Listedesniveaux1Click(Year, nullptr); });
    walk("Liste des frais", [&] { Listedesfrais1Click(Year, nullptr); });
    walk("Liste des charges", [&] { Charges1Click(Year, nullptr); });
    walk("Liste des banques", [&] { Listedesbanques1Click(Year, nullptr); });

    walk("Bilan détaillé des versements", [&] {
        TFormBilanVersement form(session);
        form.Prepare();
        // Every choice is checked before printing, so every payment is read.
        form.CheckAllCheckBox->click();
        form.BitBtn1->click();
    });
    walk("Bilan résumé des versements", [&] {
        TFormBilanVersementResume form(session);
        form.Prepare();
        form.CheckAllCheckBox->click();
        form.BitBtnImprimer->click();
    });
    walk("Bilan des réductions", [&] {
        TFormBilanReduction form(session);
        form.Prepare();
        form.BitBtn1->click();
    });
    walk("Journal résumé des versements", [&] {
        TJournalResumeVersementsForm form(session);
        form.Prepare();
        form.DateTimePickerDebutPeriode->setDate(today.addDays(-1));
        form.DateTimePickerFinPeriode->setDate(today);
        form.BitBtnImprimer->click();
    });
    // The same form with Operation 0 and 1, each walked under its own report name.
    for (int operation : {0, 1}) {
        walk(QStringLiteral("Journal des versements %1").arg(operation), [&] {
            TSelectDate form(session);
            form.Operation = operation;
            form.Prepare();
            form.DateTimePickerDebutPeriode->setDate(today.addDays(-1));
            form.DateTimePickerFinPeriode->setDate(today);
            form.BitBtn1->click();
        });
    }
    walk("Frais par niveau", [&] {
        TSelectNiv picker(session);
        picker.PreparePourFraisParNiveau();
        picker.Dbgrid1DblClick();
    });
    walk("Journal des opérations", [&] {
        TJournal journal;
        journal.ResetForYear(Year);
        journal.DateTimePickerDateDebut->setDate(today.addDays(-1));
        journal.DateTimePicker2->setDate(today);
        journal.BitBtnImprimer->click();
    });
    // Formats 0 and 1 of the student list. rowKeys holds QRDBText1 as format 0's key and
    // RegistrationNumberQRLabel as format 1's.
    for (int format : {0, 1}) {
        walk(QStringLiteral("Liste des élèves %1").arg(format), [&] {
            auto form = TFormCriteImpressionListeDesELeves::Create(nullptr, students, ListeDesEleves::Document(0));
            form->ComboBoxNiveau->setCurrentIndex(form->ComboBoxNiveau->findText("Tous", Qt::MatchStartsWith));
            form->RadioGroupFormatEtat->SetItemIndex(format);
            form->BitBtn1->click();
        });
    }
    walk("Certificat de scolarité",
         [&] { ListInscActions::CertificatDeScolarite(nullptr, students, firstStudent()); });
    walk("Liste des versements de l'élève",
         [&] { ListInscActions::ListeDesVersements(nullptr, students, firstStudent()); });
    for (bool accessCards : {false, true}) {
        walk(accessCards ? "Cartes d'accès" : "Cartes scolaires", [&] {
            TSelectEleveForm picker(students);
            picker.documentToPrint = accessCards;
            picker.Prepare();
            // Clicking a checked box clears it, so students not in good standing or without photos
            // are printed as well.
            for (QCheckBox* filter : {picker.CheckBoxElevesEnRegleUniquement, picker.CheckBoxEleveAvecPhotos})
                if (filter->isChecked())
                    filter->click();
            picker.CheckBoxSelectAllAvailable->click();
            picker.ButtonDown->click();
            picker.ButtonTransferer->click();
        });
    }
    walk("Candidats à l'examen", [&] {
        auto picker = TFormParamImprimeCandidatExamen::Create(nullptr, students);
        // A failed ASSERT_TRUE returns only from this lambda. walk then records that nothing was
        // printed.
        ASSERT_TRUE(picker);
        picker->ComboBoxExamen->setCurrentIndex(picker->ComboBoxExamen->findText("BEPC", Qt::MatchStartsWith));
        picker->CheckBoxElevesSelectionner->click();
        picker->BitBtnImprimer->click();
    });
    walk("Doublons", [&] {
        auto form = TRechercheDesDoublons::Create(nullptr, students);
        form->ButtonImprimer->click();
    });
    for (int organisation : {0, 1}) {
        // Organisations 0 and 1 of the expenses report, each walked separately.
        walk(QStringLiteral("Dépenses %1").arg(organisation), [&] {
            Tidepense dialog(session);
            dialog.Prepare();
            dialog.RadioGroup1->SetItemIndex(organisation);
            dialog.DateTimePicker1->setDate(today.addDays(-1));
            dialog.DateTimePicker2->setDate(today);
            dialog.BitBtn1->click();
        });
    }
    walk("Bilan financier", [&] {
        TFormBilanFinancier dialog(session);
        dialog.Prepare();
        dialog.DateTimePickerDebut->setDate(today.addDays(-1));
        dialog.DateTimePickerFin->setDate(today);
        dialog.BitBtn1->click();
    });
    walk("Bilan des entrées et sorties", [&] {
        TFormParamImpressionBIlanEntreesSorties dialog(session);
        dialog.Prepare();
        dialog.DateTimePickerDebutPeriode->setDate(today.addDays(-1));
        dialog.DateTimePickerFinPeriode->setDate(today);
        dialog.BitBtn1->click();
    });
    walk("Reçu", [&] {
        // The receipt is prepared directly, without the handlers, for receipt 00001/12 with its 60
        // lines.
        ReceiptPrint receipt(Year, session.Login);
        documents.append(receipt.Prepare(QStringLiteral("00001/12"), false).prepare());
    });

    // Comparing with an empty list shows every fault, one per line, when any exist.
    EXPECT_EQ(faults, QStringList()) << faults.join(QLatin1Char('\n')).toStdString();
    if (!cuts.isEmpty()) {
        QMap<QString, int> perReport;
        for (const QString& cut : cuts)
            ++perReport[cut.section(QStringLiteral(" p."), 0, 0) + QStringLiteral(" ") + cut.section(QStringLiteral(": "), -1)];
        for (auto it = perReport.cbegin(); it != perReport.cend(); ++it)
            std::cout << "cut at the floor: " << it.key().toStdString() << " x" << it.value() << "\n";
    }
}

} // namespace
