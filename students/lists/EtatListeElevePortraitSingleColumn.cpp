/*
 * Lays out the one-column student list report and lets a caller feed it rows. The constructor
 * builds the title, the column titles, a detail row and a summary of counts. It also registers a
 * before-print step that rewinds the bound rows, prints the year's header and shows or hides the
 * class column by typeliste. Column titles and detail cells are kept in two parallel lists indexed
 * like columns, so placeColumns moves a title and its cell together.
 */
#include "students/lists/EtatListeElevePortraitSingleColumn.h"

#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"
#include "platform/report/ReportContext.h"
#include "students/lists/ListeDesEleves.h"
#include "students/record/StudentFormParts.h"

#include <functional>

namespace {

constexpr double listRowHeight = 5.0;

// Titles and widths in millimetres, in the order the cells are built: 8 + 18 + 48 + 9 + 8 + 17 +
// 22 + 30 + 16 + 14 = 190, the width between the margins.
const QList<ListColumn> columns = {
    {QStringLiteral("N°"), 8},          {QStringLiteral("Matricule"), 18}, {QStringLiteral("Nom(s) et Prénom(s)"), 48},
    {QStringLiteral("Sexe"), 9},        {QStringLiteral("Red"), 8},        {QStringLiteral("Né(e) le"), 17},
    {QStringLiteral("A"), 22},          {QStringLiteral("Parents"), 30},   {QStringLiteral("Contact"), 16},
    {QStringLiteral("Classe"), 14},
};

// The names' column, which takes the class's room when it is hidden.
constexpr int namesColumn = 2;

using Cell = std::function<QString(const ReportContext&)>;

QString field(const ReportContext& c, const char* name)
{
    return c.text(QLatin1String(name));
}

} // namespace

TFormEtatListeElevePortraitSingleColumn::TFormEtatListeElevePortraitSingleColumn()
{
    QuickRep1.setCaption(QStringLiteral("Liste des élèves"));
    QuickRep1.page().paper = ReportPaper::A4;
    QuickRep1.page().orientation = ReportOrientation::Portrait;
    QuickRep1.page().margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setFont(ReportFont(QStringLiteral("Arial"), 7));
    QuickRep1.setPrintIfEmpty(true);
    AddListTitleBand(QuickRep1, QString());
    // The title band's TitreQRLabel, renamed and kept as QRLabel1 for the caller to set the list's
    // title.
    QRLabel1 = QuickRep1.findItem(QStringLiteral("TitreQRLabel"));
    QRLabel1->setName(QStringLiteral("QRLabel1"));
    ReportBand& header = AddColumnTitles(QuickRep1, columns);
    // placeColumns reads m_titles[i] as the title of columns[i], and the last item as Classe's.
    m_titles = header.items();
    m_classTitle = m_titles.back();
    buildDetail();
    buildSummary();
    AddPrintedOnFooter(QuickRep1);
    QuickRep1.setBeforePrint([this] {
        // Rewinds the rows, so a second preview or print lists them from the first again.
        m_students.reset();
        InitReportHeader(QuickRep1, Annee);
        // One class listed: the class column says nothing, and the names
        // take its room.
        m_classTitle->setVisible(typeliste != 0);
        m_classCell->setVisible(typeliste != 0);
        // Without the class, the names get 48 + 14 = 62 mm and each later column shifts 14 mm. The
        // hidden class column lands at 190, past the margin.
        placeColumns(typeliste != 0);
    });
}

void TFormEtatListeElevePortraitSingleColumn::buildDetail()
{
    ReportBand& detail = QuickRep1.addDetail(
        listRowHeight, ReportDataSource::FromCallback([this](ReportRecord& record) {
            // No rows until SetDataSet has bound a source.
            return m_students.isSet() && m_students.next(record);
        }));
    // In columns' order. A null cell stands for the row number, which the report supplies as
    // system data.
    const QList<QPair<const char*, Cell>> cells = {
        {"QRSysDataNumero", nullptr},
        {"RegistrationNumberQRLabel", [](const ReportContext& c) { return field(c, "mat"); }},
        {"NameSurnameQRLabel", [](const ReportContext& c) { return field(c, "nom") + QLatin1Char(' ') + field(c, "pnom"); }},
        {"SexeQRLabel", [](const ReportContext& c) { return field(c, "sexe"); }},
        {"RepeaterQRLabel",
         [](const ReportContext& c) { return field(c, "redoublant") == QLatin1String("1") ? QStringLiteral("O") : QString(); }},
        {"BornOnQRLabel", [](const ReportContext& c) { return ShortDateText(c.value(QStringLiteral("dnais")).toDate()); }},
        {"BornAtQRLabel", [](const ReportContext& c) { return field(c, "lnais"); }},
        {"ParentQRLabel",
         [](const ReportContext& c) {
             return ListeDesEleves::Parent(c.value(QStringLiteral("pere")), c.value(QStringLiteral("mere")),
                                           c.value(QStringLiteral("tuteur")));
         }},
        {"ParentContactQRLabel", [](const ReportContext& c) { return field(c, "tel"); }},
        {"ClasseQRLabel", [](const ReportContext& c) { return field(c, "classe"); }},
    };
    // First placement, with the class column; placeColumns sets it again before each print.
    double left = 0;
    for (int i = 0; i < cells.size(); ++i) {
        const QRectF rect(left, 0, columns[i].width, listRowHeight);
        left += columns[i].width;
        ReportItem& item = cells[i].second
                               ? detail.addExpression(rect, [cell = cells[i].second](const ReportContext& c) {
                                     return QVariant(cell(c));
                                 })
                               : detail.addSystemData(rect, ReportSystemData::DetailNumber);
        // A long name, place or parent takes more lines: its row grows, evenly.
        item.setName(QLatin1String(cells[i].first)).setFrame(ReportFrameAll).setWordWrap().setAutoStretch();
        m_cells.append(&item);
        // Overwritten on each pass, so it ends on the last cell, Classe's.
        m_classCell = &item;
    }
    // Cells of one row grow to the tallest one, keeping their frames aligned.
    detail.setStretchCellsTogether();
}

void TFormEtatListeElevePortraitSingleColumn::placeColumns(bool withClass)
{
    double left = 0;
    for (int i = 0; i < columns.size(); ++i) {
        double width = columns[i].width;
        if (!withClass && i == namesColumn)
            width += columns.back().width;
        for (ReportItem* item : {m_titles[i], m_cells[i]})
            item->setLeft(left).setWidth(width);
        left += width;
    }
}

void TFormEtatListeElevePortraitSingleColumn::buildSummary()
{
    const auto is = [](const char* column, const char* value) {
        return [column, value](const ReportRecord& r) {
            return QVariant(r.text(QLatin1String(column)) == QLatin1String(value));
        };
    };
    // Each conditional total counts a row when its predicate yields true. A sexe other than M or F
    // counts in neither, so boys and girls need not add up to the effectif.
    QuickRep1.addTotal(QStringLiteral("effectif"), ReportAggregate::Count);
    QuickRep1.addTotal(QStringLiteral("garcons"), ReportAggregate::Count, is("sexe", "M"));
    QuickRep1.addTotal(QStringLiteral("filles"), ReportAggregate::Count, is("sexe", "F"));
    QuickRep1.addTotal(QStringLiteral("redoublants"), ReportAggregate::Count, is("redoublant", "1"));

    ReportBand& summary = QuickRep1.addSummary(36);
    const ReportFont bold = ReportFont(QStringLiteral("Arial"), 9).bold();
    // Statistics block 100 mm wide: the heading across it, then four 25 mm boxes, each a name
    // above its total.
    summary.addLabel({0, 2, 100, 6}, QStringLiteral("STATISTIQUES")).setFont(bold).setFrame(ReportFrameAll)
        .setAlignment(Qt::AlignCenter);
    const QList<QPair<QString, QString>> stats = {{QStringLiteral("Effectif"), QStringLiteral("effectif")},
                                                  {QStringLiteral("Garçons"), QStringLiteral("garcons")},
                                                  {QStringLiteral("Filles"), QStringLiteral("filles")},
                                                  {QStringLiteral("Redoublants"), QStringLiteral("redoublants")}};
    for (int i = 0; i < stats.size(); ++i) {
        summary.addLabel({i * 25.0, 8, 25, 6}, stats[i].first).setFont(bold).setFrame(ReportFrameAll)
            .setAlignment(Qt::AlignCenter);
        summary
            .addExpression({i * 25.0, 14, 25, 6},
                           [total = stats[i].second](const ReportContext& c) { return c.total(total); })
            .setName(QStringLiteral("QRLabelStat") + stats[i].second)
            .setFrame(ReportFrameAll)
            .setAlignment(Qt::AlignCenter);
    }
    // Placeholder wording until set; right-aligned so it ends on the margin at 190.
    QRLabelLocalisation = &summary.addLabel({100, 22, 90, 5}, QStringLiteral("Localisation le date"))
                               .setName(QStringLiteral("QRLabelLocalisation"))
                               .setFont(bold)
                               .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QRLabelResponsable = &summary.addLabel({100, 29, 90, 5}, QStringLiteral("Le Responsable"))
                              .setName(QStringLiteral("QRLabelResponsable"))
                              .setFont(bold)
                              .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TFormEtatListeElevePortraitSingleColumn::SetDataSet(const ReportDataSource& students)
{
    // Only stored here; the before-print step rewinds it.
    m_students = students;
}
