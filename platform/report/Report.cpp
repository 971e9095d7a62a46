/*
 * Builds a report layout out of bands it owns, and turns that layout into prepared pages through
 * ReportEngine. The title, page header, column header, detail, summary and page footer bands may
 * each exist only once. Sub-details, group headers and group footers may repeat, and are numbered
 * in the order they are added. bands() lists every band with its children in print order; the name
 * lookups walk that list and ignore letter case.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportMask.h"
#include "platform/sql/AppError.h"

namespace {

// Walks depth first, parent before its children. A null band is skipped, so a single band that was
// never added leaves no gap in the list.
void appendWithChildren(QList<ReportBand*>& list, ReportBand* band)
{
    if (!band)
        return;
    list.append(band);
    for (ReportBand* child : band->children())
        appendWithChildren(list, child);
}

// Bands of which a report may hold several are numbered in the order they are added.
ReportBand& appendNumbered(std::vector<std::unique_ptr<ReportBand>>& bands, ReportBandKind kind, double height,
                           const QString& namePrefix)
{
    // The number is taken before the push: the first sub-detail is "SubDetailBand1" and the third
    // is "SubDetailBand3". Each kind has its own vector, so "GroupHeaderBand1" and
    // "GroupFooterBand1" both exist.
    const QString name = namePrefix + QString::number(bands.size() + 1);
    bands.push_back(std::make_unique<ReportBand>(kind, height, name));
    return *bands.back();
}

// Non-owning pointers, which stay valid as more bands are added, because the vector only moves the
// unique_ptrs and never the objects they own.
template <typename T>
QList<T*> pointers(const std::vector<std::unique_ptr<T>>& owned)
{
    QList<T*> list;
    for (const auto& object : owned)
        list.append(object.get());
    return list;
}

} // namespace

// Both separators are ReportMask's defaults until setNumberSeparators replaces them.
Report::Report() : m_thousands(ReportMask::DefaultThousands), m_decimal(ReportMask::DefaultDecimal) {}

void Report::setNumberSeparators(QChar thousands, QChar decimal)
{
    m_thousands = thousands;
    m_decimal = decimal;
}

ReportBand& Report::single(std::unique_ptr<ReportBand>& slot, ReportBandKind kind, double height,
                           const QString& name)
{
    // A second addTitle, or any other single band added twice, raises AppError naming the band
    // already there and leaves that band in place.
    if (slot)
        throw AppError(QStringLiteral("Le rapport a déjà une bande « %1 ».").arg(slot->name()));
    slot = std::make_unique<ReportBand>(kind, height, name);
    return *slot;
}

ReportBand& Report::addTitle(double heightMm)
{
    return single(m_title, ReportBandKind::Title, heightMm, QStringLiteral("TitleBand1"));
}

ReportBand& Report::addPageHeader(double heightMm)
{
    return single(m_pageHeader, ReportBandKind::PageHeader, heightMm, QStringLiteral("PageHeaderBand1"));
}

ReportBand& Report::addColumnHeader(double heightMm)
{
    return single(m_columnHeader, ReportBandKind::ColumnHeader, heightMm,
                  QStringLiteral("ColumnHeaderBand1"));
}

ReportBand& Report::addDetail(double heightMm, const ReportDataSource& source)
{
    return single(m_detail, ReportBandKind::Detail, heightMm, QStringLiteral("DetailBand1"))
        .setDataSource(source);
}

ReportBand& Report::addSubDetail(double heightMm, const ReportDataSource& source)
{
    return appendNumbered(m_subDetails, ReportBandKind::SubDetail, heightMm, QStringLiteral("SubDetailBand"))
        .setDataSource(source);
}

ReportBand& Report::addGroupHeader(double heightMm, const QString& field)
{
    // The field name is wrapped in a ReportField, so both overloads build the header the same way.
    return addGroupHeader(heightMm, ReportField(field));
}

ReportBand& Report::addGroupHeader(double heightMm, ReportRecordValue key)
{
    return appendNumbered(m_groupHeaders, ReportBandKind::GroupHeader, heightMm, QStringLiteral("GroupHeaderBand"))
        .setGroupKey(std::move(key));
}

ReportBand& Report::addGroupFooter(ReportBand& groupHeader, double heightMm)
{
    // Checked before anything is created, so a refused call leaves no orphan footer and uses up no
    // footer number.
    if (groupHeader.kind() != ReportBandKind::GroupHeader || groupHeader.footer())
        throw AppError(QStringLiteral("La bande « %1 » ne peut pas recevoir de pied de groupe.")
                           .arg(groupHeader.name()));
    ReportBand& footer = appendNumbered(m_groupFooters, ReportBandKind::GroupFooter, heightMm,
                                        QStringLiteral("GroupFooterBand"));
    // The header only points at the footer; the report's m_groupFooters owns it.
    groupHeader.setFooter(&footer);
    return footer;
}

ReportBand& Report::addSummary(double heightMm)
{
    return single(m_summary, ReportBandKind::Summary, heightMm, QStringLiteral("SummaryBand1"));
}

ReportBand& Report::addPageFooter(double heightMm)
{
    return single(m_pageFooter, ReportBandKind::PageFooter, heightMm, QStringLiteral("PageFooterBand1"));
}

QList<ReportBand*> Report::subDetails() const
{
    return pointers(m_subDetails);
}

QList<ReportBand*> Report::groupHeaders() const
{
    return pointers(m_groupHeaders);
}

// The page header comes before the title. When footers are added in the same order as their
// headers, reversing them lists the inner group's footer before the outer one, mirroring the
// headers.
QList<ReportBand*> Report::bands() const
{
    QList<ReportBand*> list;
    appendWithChildren(list, m_pageHeader.get());
    appendWithChildren(list, m_title.get());
    appendWithChildren(list, m_columnHeader.get());
    for (const auto& header : m_groupHeaders)
        appendWithChildren(list, header.get());
    appendWithChildren(list, m_detail.get());
    for (const auto& subDetail : m_subDetails)
        appendWithChildren(list, subDetail.get());
    for (auto footer = m_groupFooters.rbegin(); footer != m_groupFooters.rend(); ++footer)
        appendWithChildren(list, footer->get());
    appendWithChildren(list, m_summary.get());
    appendWithChildren(list, m_pageFooter.get());
    return list;
}

ReportTotal& Report::addTotal(const QString& name, ReportAggregate aggregate, ReportRecordValue value)
{
    m_totals.push_back(std::make_unique<ReportTotal>(name, aggregate, std::move(value)));
    return *m_totals.back();
}

ReportTotal* Report::findTotal(const QString& name) const
{
    // Totals declared on the report are searched first; a band item of the same name is reached
    // only when none of them matches.
    for (const auto& total : m_totals) {
        if (total->name().compare(name, Qt::CaseInsensitive) == 0)
            return total.get();
    }
    for (ReportBand* band : bands()) {
        // The search ends at the first band item of that name: if totalOf gives null for it, null
        // is returned and later bands are not tried.
        if (const ReportItem* item = band->findItem(name))
            return band->totalOf(*item);
    }
    return nullptr;
}

QList<ReportTotal*> Report::totals() const
{
    // Report-level totals come first, then each band's totals in the order bands() gives.
    QList<ReportTotal*> list = pointers(m_totals);
    for (ReportBand* band : bands())
        list += band->totals();
    return list;
}

ReportItem* Report::findItem(const QString& name) const
{
    // With duplicate names, the item in the band that comes first in print order wins.
    for (ReportBand* band : bands()) {
        if (ReportItem* item = band->findItem(name))
            return item;
    }
    return nullptr;
}

ReportBand* Report::findBand(const QString& name) const
{
    for (ReportBand* band : bands()) {
        if (band->name().compare(name, Qt::CaseInsensitive) == 0)
            return band;
    }
    return nullptr;
}

ReportDocument Report::prepare()
{
    return ReportEngine(*this).run();
}

ReportDocument Report::prepareInPages(const PageReady& ready)
{
    // Same as prepare, except that ready is also handed to the engine.
    return ReportEngine(*this, ready).run();
}
