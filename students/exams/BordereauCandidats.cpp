/*
 * Builds and fills an A4 landscape list of exam candidates in one of two layouts, BEPC or BAC,
 * chosen once in the constructor. The constructor lays out the title, column header, detail,
 * summary and page footer bands. PrintHeader then fills the named title labels from the exam, the
 * series and the configuration table before printing. While printing, the detail band pulls
 * candidates one by one from ListeCandidat through nextCandidate, which tallies girls, boys, EPS
 * fitness and optional-test choices into counters that resetCounters zeroes at each print start.
 * The summary band turns those counters into text, and NB_LIGNE counts lines down per page to
 * force a break when a line limit is set.
 */
#include "students/exams/BordereauCandidats.h"

#include "data/KVDataModuleU.h"
#include "platform/report/ReportContext.h"
#include "students/record/StudentFormParts.h"

namespace {

// A 297 mm landscape width minus two 10 mm margins gives 277 mm. Every band is laid out in
// millimetres against this width.
constexpr double bodyWidth = 277.0; // A4 landscape within 10 mm margins
// Height of one detail row. The column header is two rows (12 mm) high, so subtitles fit beneath
// titles.
constexpr double rowHeight = 6.0;

const ReportFont plain(QStringLiteral("Arial"), 9);
const ReportFont bold = ReportFont(QStringLiteral("Arial"), 9).bold();

// One heading cell. In the BAC list, an entry with an empty title and zero width takes no room,
// which keeps heading indices in step with the eight detail cells.
struct Column {
    const char* title;
    const char* subtitle; // second heading line (BEPC: English; BAC: the optional test's number)
    double width;
};

// BAC headings, with widths summing to 257 mm. Index 3 draws nothing, and index 7 draws only its
// subtitle in the lower row.
const QList<Column> bacColumns = {
    {"N°", "", 12},     {"NOMS ET PRENOMS", "", 100}, {"DATE ET LIEU DE NAISSANCE", "", 75},
    {"", "", 0},        {"SEXE", "", 15},             {"EPS", "", 15},
    {"EPR. FAC.", "1", 20}, {"", "2", 20},
};
// BEPC headings: each prints its French title and English subtitle on two lines inside one 12 mm
// cell. The widths sum to 262 mm.
const QList<Column> bepcColumns = {
    {"N°", "", 12},   {"NOMS ET PRENOMS", "NAME", 100}, {"NE(E) LE", "BORN ON", 30},
    {"LIEU DE NAISSANCE", "PLACE OF BIRTH", 50}, {"SEXE", "SEX", 20}, {"EPS", "PE", 20}, {"Epr. fac.", "Opt. Subj.", 30},
};

// The default font is bold and the default alignment is left and vertically centred. A name lets
// PrintHeader and fillSummary find the label later through findItem.
void addLabel(ReportBand& band, const QRectF& rect, const QString& text, const char* name = nullptr,
              const ReportFont& font = bold, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    ReportItem& item = band.addLabel(rect, text).setFont(font).setAlignment(alignment);
    if (name)
        item.setName(QLatin1String(name));
}

} // namespace

TBordereauCandidats::TBordereauCandidats(bool bepc) : m_bepc(bepc)
{
    QuickRep1.setCaption(QStringLiteral("BORDEREAU NOMINATIF DES CANDIDATS"));
    QuickRep1.page().paper = ReportPaper::A4;
    QuickRep1.page().orientation = ReportOrientation::Landscape;
    QuickRep1.page().margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setFont(plain);
    buildTitle();
    buildColumns();
    buildSummary();
    buildFooter();
    // Counters and the candidate index restart at each print, so printing the same report twice
    // does not add the second run onto the first.
    QuickRep1.setBeforePrint([this] { resetCounters(); });
    // Each page starts with its full line allowance. Clearing the forced break keeps it from
    // firing again on the first row of the new page.
    QuickRep1.setPageStart([this](ReportContext&) {
        ++page_count;
        NB_LIGNE = NB_LIGNE_PAR_PAGE;
        m_detail->setForceNewPage(false);
    });
}

void TBordereauCandidats::buildTitle()
{
    // The BAC title is taller because it carries the office block on the left and an extra line of
    // establishment, exam and series labels.
    ReportBand& title = QuickRep1.addTitle(m_bepc ? 38 : 44);
    // The republic block sits in the last 90 mm of the width, from 187 to 277 mm.
    const double right = bodyWidth - 90;
    if (!m_bepc) {
        const char* left[] = {"OFFICE DU BACCALAUREAT DU CAMEROUN", "DIRECTION", "DIVISION DES EXAMENS"};
        for (int i = 0; i < 3; ++i)
            addLabel(title, {0, i * 5.0, 90, 5}, QLatin1String(left[i]), nullptr, bold, Qt::AlignCenter);
    }
    addLabel(title, {right, 0, 90, 5}, QStringLiteral("REPUBLIQUE DU CAMEROUN"), nullptr, bold, Qt::AlignCenter);
    addLabel(title, {right, 5, 90, 5}, QStringLiteral("Paix-Travail-Patrie"), nullptr, plain, Qt::AlignCenter);
    const ReportFont heading = ReportFont(QStringLiteral("Arial"), 12).bold();
    // Named labels created here with empty text are filled later by PrintHeader.
    addLabel(title, {0, 16, bodyWidth, 6}, QStringLiteral("BORDEREAU NOMINATIF DES CANDIDATS"), "QRLabelTitre", heading,
             Qt::AlignCenter);
    if (!m_bepc) {
        addLabel(title, {30, 23, 190, 5},
                 QStringLiteral("PAR ETABLISSEMENT, PAR SERIE/SPECIALITE ET PAR TRANCHE DE PENALITE "), nullptr, bold,
                 Qt::AlignCenter);
        addLabel(title, {220, 23, 57, 5}, QString(), "QRLabelSession");
        addLabel(title, {0, 31, 100, 5}, QString(), "QRLabelEtablissement");
        addLabel(title, {100, 31, 60, 5}, QString(), "QRLabelExamen");
        addLabel(title, {160, 31, 70, 5}, QString(), "QRLabelSerie");
        addLabel(title, {230, 31, 47, 5}, QStringLiteral("TRANCHE DE PENALITE _____"));
        return;
    }
    // BEPC puts session, region, department and exam on one line, with the centre and
    // establishment codes below them.
    addLabel(title, {0, 24, 50, 5}, QString(), "QRLabelSession");
    addLabel(title, {50, 24, 70, 5}, QString(), "QRLabelRegion");
    addLabel(title, {120, 24, 80, 5}, QString(), "QRLabelDepartement");
    addLabel(title, {200, 24, 77, 5}, QString(), "QRLabelExamen");
    addLabel(title, {0, 30, 60, 4}, QString(), "QRLabelCodeCentre");
    addLabel(title, {0, 34, 60, 4}, QStringLiteral("SUB. CENTER CODE"), nullptr, plain);
    addLabel(title, {60, 30, 70, 4}, QString(), "QRLabelCodeEtablissement");
    addLabel(title, {130, 30, 50, 4}, QStringLiteral("CODE CANDIDAT :______________"), nullptr, plain);
    addLabel(title, {180, 30, 50, 4}, QStringLiteral("CODE OPTION / SERIE : __________"), nullptr, plain);
    addLabel(title, {230, 30, 47, 4}, QStringLiteral("CODE HANDICAP :_______________"), nullptr, plain);
    addLabel(title, {230, 34, 47, 4}, QStringLiteral("DISABLE"), nullptr, plain);
}

void TBordereauCandidats::buildColumns()
{
    const QList<Column>& columns = m_bepc ? bepcColumns : bacColumns;
    ReportBand& header = QuickRep1.addColumnHeader(2 * rowHeight);
    double left = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        // The birth heading spans date and place; the optional tests' heading spans both tests.
        const double span = (!m_bepc && (i == 2 || i == 6)) ? c.width + columns[i + 1].width : c.width;
        // Untitled entries draw no top cell. In BAC, a heading with a subtitle takes only the
        // upper 6 mm row; every other heading fills all 12 mm. Example: "EPR. FAC." spans 20+20 =
        // 40 mm on top, with "1" and "2" each 20 mm wide below it.
        if (*c.title)
            header.addLabel({left, 0, span, *c.subtitle && !m_bepc ? rowHeight : 2 * rowHeight},
                            *c.subtitle && m_bepc ? QString::fromUtf8(c.title) + QLatin1Char('\n')
                                                        + QString::fromUtf8(c.subtitle)
                                                  : QString::fromUtf8(c.title))
                .setFont(bold)
                .setFrame(ReportFrameAll)
                .setWordWrap()
                .setAlignment(Qt::AlignCenter);
        if (!m_bepc && *c.subtitle)
            header.addLabel({left, rowHeight, c.width, rowHeight}, QString::fromUtf8(c.subtitle))
                .setFont(bold)
                .setFrame(ReportFrameAll)
                .setAlignment(Qt::AlignCenter);
        // The zero-width entry leaves left unchanged, so BAC index 4 "SEXE" starts at 12+100+75 =
        // 187 mm, right after the birth heading.
        left += c.width;
    }

    // The data source calls nextCandidate for each row until it returns false. The band pointer is
    // kept so that page start and nextCandidate can set its forced page break.
    m_detail = &QuickRep1.addDetail(rowHeight, ReportDataSource::FromCallback([this] { return nextCandidate(); }));
    // Each printed row uses up one line of the allowance set at page start.
    m_detail->setBeforePrint([this](ReportContext&) { --NB_LIGNE; });
    // Cell text getters, indexed by column. Index 0 stays null because the row number comes from
    // system data instead.
    const QList<std::function<QString(const TCEleveExamen&)>> cells = {
        nullptr,
        [](const TCEleveExamen& c) { return c.GetEleve()->GetNom() + QLatin1Char(' ') + c.GetEleve()->GetPrenom(); },
        [](const TCEleveExamen& c) { return ShortDateText(c.GetEleve()->GetDateNaissance()); },
        [](const TCEleveExamen& c) { return c.GetEleve()->GetLieuNaissance(); },
        [](const TCEleveExamen& c) { return c.GetEleve()->GetSexe(); },
        [](const TCEleveExamen& c) { return c.GetEPS(); },
        [](const TCEleveExamen& c) { return c.GetEpreuveFacultative1(); },
        [](const TCEleveExamen& c) { return c.GetEpreuveFacultative2(); },
    };
    const char* names[] = {"QRSysDataNumero", "QRLabelNomPrenom", "QRLabelDateNaissance", "QRLabelLieuNaissance",
                           "QRLabelSexe",     "QRLabelEPS",       "QRLabelEF1",           "QRLabelEF2"};
    // Widths of the detail cells: date and place share the birth column in the BAC layout.
    const QList<double> widths = m_bepc ? QList<double>{12, 100, 30, 50, 20, 20, 30}
                                        : QList<double>{12, 100, 30, 45, 15, 15, 20, 20};
    // The loop runs over widths, so the layout's width list decides how many cells are built:
    // seven for BEPC, eight for BAC. In BAC, 30 + 45 = 75 mm sits under the birth heading.
    left = 0;
    for (int i = 0; i < widths.size(); ++i) {
        const QRectF rect(left, 0, widths[i], rowHeight);
        left += widths[i];
        if (i == 0) {
            // The running row number comes from the report itself and is framed and centred like
            // the data cells.
            m_detail->addSystemData(rect, ReportSystemData::DetailNumber)
                .setName(QLatin1String(names[i]))
                .setFrame(ReportFrameAll)
                .setAlignment(Qt::AlignCenter);
            continue;
        }
        // The getter is copied into the expression so that it outlives this function.
        const auto cell = cells[i];
        // Sex, EPS and the test codes are centred; name, date and place are read from the left.
        const bool centred = i >= 4;
        m_detail
            ->addExpression(rect,
                            [this, cell](const ReportContext&) {
                                // After resetCounters and before the first fetch UnCandidat is
                                // empty, so the cell prints nothing.
                                return QVariant(UnCandidat ? cell(*UnCandidat) : QString());
                            })
            .setName(QLatin1String(names[i]))
            .setFrame(ReportFrameAll)
            .setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// Summary slots in display order, each holding its label and pointers to its total, girls and boys
// counters. buildSummary and fillSummary both call this and match entries to cells by position.
QList<TBordereauCandidats::OptionalTest> TBordereauCandidats::optionalTests()
{
    if (m_bepc)
        return {{QStringLiteral("Dessin"), &nb_Dessin, &nb_fille_Desin, &nb_garcon_Dessin},
                {QStringLiteral("Musique"), &nb_Musique, &nb_fille_Musique, &nb_garcon_Musique}};
    return {{QStringLiteral("T.P de Chimie"), &nb_chimie, &nb_fille_Chimie, &nb_garcon_chimie},
            {QStringLiteral("T.P de Physique"), &nb_physique, &nb_fille_Physique, &nb_garcon_Physique},
            {QStringLiteral("T.P de SVT"), &nb_svt, &nb_fille_SVT, &nb_garcon_SVT},
            {QStringLiteral("Informatique"), &nb_Info, &nb_fille_Info, &nb_garcon_Info},
            {QStringLiteral("Dessin"), &nb_Dessin, &nb_fille_Desin, &nb_garcon_Dessin},
            {QStringLiteral("ESF"), &nb_ESF, &nb_fille_ESF, &nb_garcon_ESF},
            {QStringLiteral("Musique"), &nb_Musique, &nb_fille_Musique, &nb_garcon_Musique}};
}

void TBordereauCandidats::buildSummary()
{
    ReportBand& summary = QuickRep1.addSummary(40);
    addLabel(summary, {0, 2, 130, 5}, QString(), "QRLabelEffectifTotal");
    addLabel(summary, {0, 7, 130, 5}, QString(), "QRLabelEffectifSexe");
    addLabel(summary, {140, 2, 137, 5}, QString(), "QRLabelApte");
    addLabel(summary, {140, 7, 137, 5}, QString(), "QRLabelInapte");
    addLabel(summary, {0, 15, 130, 5}, QString(), "QRLabelTitreEF");
    const int tests = int(optionalTests().size());
    // Seven slots of 277/7 ≈ 39.6 mm fit the seven BAC tests across the page; BEPC fills only the
    // first two.
    const double width = bodyWidth / 7.0;
    for (int i = 0; i < tests; ++i) {
        // The pointers are kept so that fillSummary reaches slot i without a name lookup.
        m_testLabels.append(&summary.addLabel({i * width, 21, width, 6}, QString())
                                 .setName(QStringLiteral("QRLabelEpreuve%1").arg(i + 1))
                                 .setFont(bold)
                                 .setAlignment(Qt::AlignCenter));
        m_testCounts.append(&summary.addLabel({i * width, 27, width, 6}, QString())
                                 .setName(QStringLiteral("QRLabelNbEpreuve%1").arg(i + 1))
                                 .setAlignment(Qt::AlignCenter));
    }
    // The summary is filled at print time, after every row has been fetched and counted.
    summary.setBeforePrint([this](ReportContext&) { fillSummary(); });
}

void TBordereauCandidats::buildFooter()
{
    ReportBand& footer = QuickRep1.addPageFooter(14);
    if (!m_bepc) {
        m_signatureLeft
            = &footer.addLabel({0, 0, 120, 5}, QStringLiteral("Date, signature et cachet du Chef d'Etablissement"))
                   .setName(QStringLiteral("QRLabelSignatureEtablissement"))
                   .setFont(bold);
        m_signatureRight = &footer
                                .addLabel({157, 0, 120, 5},
                                          QStringLiteral("Date, signature et cachet du Chef de Centre d'inscription"))
                                .setName(QStringLiteral("QRLabelSignatureCentre"))
                                .setFont(bold)
                                .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        footer.addLabel({0, 8, 60, 5}, QString()).setName(QStringLiteral("QRLabelSessionPied")).setFont(bold);
    }
    // This runs before each page footer, so visibility is decided page by page. Only the BAC
    // layout assigns the signature pointers, and the check skips any that are null.
    footer.setBeforePrint([this](ReportContext& context) {
        // With a line limit the signatures go on the first page only.
        for (ReportItem* signature : {m_signatureLeft, m_signatureRight})
            if (signature)
                signature->setVisible(!Limite_Number_Line_Per_Page || context.pageNumber() == 1);
    });
    // The number of pages is written by hand once the whole list is printed.
    const QString prefix = m_bepc ? QStringLiteral("PAGE") : QStringLiteral("Page :");
    footer
        .addExpression({197, 8, 80, 5},
                       [prefix](const ReportContext& context) {
                           // Example: page 3 of the BAC list reads "Page :3/............".
                           return QVariant(prefix + QString::number(context.pageNumber())
                                           + QStringLiteral("/............"));
                       })
        .setName(QStringLiteral("QRLabelPage"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TBordereauCandidats::PrintHeader(const TCExamen& examen, const TCSerie& serie, const QString& annee)
{
    // When the configuration query returns nothing, the labels that depend on it are left as they
    // are.
    const SqlResult config = KVDataModule->Year().run(QStringLiteral(
        "SELECT nom_fr, code_etablissement, code_centre, region, departement FROM configuration"));
    const bool found = !config.isEmpty();
    // Looks up a named label and ignores names that the current layout does not have.
    const auto set = [this](const char* name, const QString& text) {
        if (ReportItem* item = QuickRep1.findItem(QLatin1String(name)))
            item->setText(text);
    };
    set("QRLabelSession", Session(annee));
    set("QRLabelExamen", QStringLiteral("EXAMEN : ") + examen.GetNom());
    if (m_bepc) {
        set("QRLabelSessionPied", QStringLiteral("Session ") + annee.mid(5, 4));
        if (found) {
            set("QRLabelCodeEtablissement",
                QStringLiteral("CODE ETAB./SCHOOL CODE : ") + config.text(QStringLiteral("code_etablissement")));
            set("QRLabelCodeCentre", QStringLiteral("CODE S/CENTRE : ") + config.text(QStringLiteral("code_centre")));
            set("QRLabelRegion", QStringLiteral("REGION : ") + config.text(QStringLiteral("region")));
            set("QRLabelDepartement", QStringLiteral("DEPARTEMENT : ") + config.text(QStringLiteral("departement")));
        }
        return;
    }
    set("QRLabelSerie", QStringLiteral("SERIE/SPECIALITE : ") + serie.GetNom());
    if (found)
        set("QRLabelEtablissement", QStringLiteral("ETABLISSEMENT : ") + config.text(QStringLiteral("nom_fr")));
}

// Takes the four characters starting at index 5 of annee. An annee of five characters or fewer
// yields just the prefix.
QString TBordereauCandidats::Session(const QString& annee)
{
    return QStringLiteral("SESSION : ") + annee.mid(5, 4);
}

void TBordereauCandidats::resetCounters()
{
    // Index restarts the walk over ListeCandidat, and each page start raises page_count again from
    // zero.
    Index = 0;
    page_count = 0;
    UnCandidat.reset();
    for (int* counter :
         {&nb_fille, &nb_garcon, &nb_chimie, &nb_fille_Chimie, &nb_garcon_chimie, &nb_physique, &nb_fille_Physique,
          &nb_garcon_Physique, &nb_svt, &nb_fille_SVT, &nb_garcon_SVT, &nb_Info, &nb_fille_Info, &nb_garcon_Info,
          &nb_Dessin, &nb_fille_Desin, &nb_garcon_Dessin, &nb_ESF, &nb_fille_ESF, &nb_garcon_ESF, &nb_Musique,
          &nb_fille_Musique, &nb_garcon_Musique, &nb_apte, &nb_apte_fille, &nb_apte_garcon, &nb_inapte,
          &nb_inapte_fille, &nb_inapte_garcon})
        *counter = 0;
}

bool TBordereauCandidats::nextCandidate()
{
    // Returning false at the end of the list ends the detail band.
    if (Index >= ListeCandidat.size())
        return false;
    // Index advances before counting, so each candidate is counted once per print.
    UnCandidat = ListeCandidat[Index++];
    count(*UnCandidat);
    // The page is full: the next line opens a new one.
    m_detail->setForceNewPage(Limite_Number_Line_Per_Page && NB_LIGNE < 1);
    return true;
}

void TBordereauCandidats::count(const TCEleveExamen& candidate)
{
    const QString& sexe = candidate.GetEleve()->GetSexe();
    // A sex code other than F or M adds to neither gender counter, though it still counts in the
    // total.
    const bool girl = sexe == QLatin1String("F");
    const bool boy = sexe == QLatin1String("M");
    const auto add = [girl, boy](int& total, int& girls, int& boys) {
        ++total;
        girls += girl ? 1 : 0;
        boys += boy ? 1 : 0;
    };
    // The overall total goes into a local that is then dropped; the summary takes its total from
    // ListeCandidat.size() instead.
    int everyone = 0;
    add(everyone, nb_fille, nb_garcon);
    if (candidate.GetEPS() == QLatin1String("A"))
        add(nb_apte, nb_apte_fille, nb_apte_garcon);
    else if (candidate.GetEPS() == QLatin1String("I"))
        add(nb_inapte, nb_inapte_fille, nb_inapte_garcon);
    // Example: a BEPC candidate with DES counts under Dessin. BAC uses D, M and E for the first
    // optional test.
    const QString& ef1 = candidate.GetEpreuveFacultative1();
    const QString& ef2 = candidate.GetEpreuveFacultative2();
    // Each layout knows the codes its exam stores; any other code counts nowhere.
    if (ef1 == (m_bepc ? QLatin1String("DES") : QLatin1String("D")))
        add(nb_Dessin, nb_fille_Desin, nb_garcon_Dessin);
    else if (ef1 == (m_bepc ? QLatin1String("MUS") : QLatin1String("M")))
        add(nb_Musique, nb_fille_Musique, nb_garcon_Musique);
    else if (!m_bepc && ef1 == QLatin1String("E"))
        add(nb_ESF, nb_fille_ESF, nb_garcon_ESF);
    // BEPC has one optional test, so the second code is not counted.
    if (m_bepc)
        return;
    if (ef2 == QLatin1String("P"))
        add(nb_chimie, nb_fille_Chimie, nb_garcon_chimie);
    else if (ef2 == QLatin1String("T"))
        add(nb_physique, nb_fille_Physique, nb_garcon_Physique);
    else if (ef2 == QLatin1String("S"))
        add(nb_svt, nb_fille_SVT, nb_garcon_SVT);
    else if (ef2 == QLatin1String("I"))
        add(nb_Info, nb_fille_Info, nb_garcon_Info);
}

void TBordereauCandidats::fillSummary()
{
    // All five names passed here are created by buildSummary in both layouts. A switched-off
    // option blanks the text rather than hiding the label.
    const auto show = [this](const char* name, bool on, const QString& text) {
        ReportItem* item = QuickRep1.findItem(QLatin1String(name));
        item->setText(on ? text : QString());
    };
    show("QRLabelEffectifTotal", Afficher_Effectif_Total,
         QStringLiteral("Nombre de candidat(s) : %1").arg(ListeCandidat.size()));
    show("QRLabelEffectifSexe", Afficher_Effectif_Total,
         QStringLiteral("Soit %1 Fille(s) et %2 Garçon(s)").arg(nb_fille).arg(nb_garcon));
    show("QRLabelApte", Afficher_Stat_EPS,
         QStringLiteral("%1 Candidat(s) Apte(s), %2 Fille(s) et %3 Garçon(s)")
             .arg(nb_apte)
             .arg(nb_apte_fille)
             .arg(nb_apte_garcon));
    show("QRLabelInapte", Afficher_Stat_EPS,
         QStringLiteral("%1 Candidat(s) Inapte(s), %2 Fille(s) et %3 Garçon(s)")
             .arg(nb_inapte)
             .arg(nb_inapte_fille)
             .arg(nb_inapte_garcon));
    show("QRLabelTitreEF", Afficher_Stat_EF,
         m_bepc ? QStringLiteral("Nombre de Candidat(s) ayant choisi") : QStringLiteral("Nombre de Candidat ayant choisi"));
    const QList<OptionalTest> tests = optionalTests();
    for (int i = 0; i < tests.size(); ++i) {
        const OptionalTest& test = tests[i];
        m_testLabels[i]->setText(Afficher_Stat_EF ? test.label : QString());
        // Example: 5 candidates, 3 of them girls and 2 boys, print "5 (3F et 2M)".
        m_testCounts[i]->setText(Afficher_Stat_EF ? QStringLiteral("%1 (%2F et %3M)")
                                                        .arg(*test.total)
                                                        .arg(*test.girls)
                                                        .arg(*test.boys)
                                                  : QString());
        // An option left off leaves no empty boxes behind.
        for (ReportItem* cell : {m_testLabels[i], m_testCounts[i]})
            cell->setFrame(Afficher_Stat_EF ? ReportFrameAll : ReportFrames());
    }
}
