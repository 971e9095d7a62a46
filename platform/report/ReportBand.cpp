/*
 * Builds one band of a report: each add method creates a ReportItem that the band owns and returns
 * it so its setters can be chained, while the band's own setters return the band for the same
 * purpose. Sum and count items are expression items that read a ReportTotal owned by this band.
 * Each total is stored with the item that shows it, so totalOf can find it from the item. Child
 * bands are owned the same way and are named after their parent.
 */
#include "platform/report/ReportBand.h"
#include "platform/report/ChainedSetter.h"
#include "platform/report/ReportContext.h"

#include <utility>

ReportBand::ReportBand(ReportBandKind kind, double heightMm, QString name)
    : m_kind(kind), m_height(heightMm), m_name(std::move(name))
{
}

ReportBand& ReportBand::setName(const QString& name) { return AssignChained(*this, m_name, name); }

ReportBand& ReportBand::setHeight(double heightMm) { return AssignChained(*this, m_height, heightMm); }

ReportItem& ReportBand::add(ReportItemKind kind, const QRectF& rect)
{
    // Items are held by unique_ptr, so the returned reference stays valid when later additions
    // grow the vector.
    m_items.push_back(std::make_unique<ReportItem>(kind, rect));
    return *m_items.back();
}

ReportItem& ReportBand::addLabel(const QRectF& rect, const QString& text)
{
    return add(ReportItemKind::Label, rect).setText(text);
}

ReportItem& ReportBand::addField(const QRectF& rect, const QString& field, const QString& mask)
{
    return add(ReportItemKind::Field, rect).setField(field).setMask(mask);
}

ReportItem& ReportBand::addExpression(const QRectF& rect, ReportItem::Expression expression,
                                      const QString& mask)
{
    return add(ReportItemKind::Expression, rect).setExpression(std::move(expression)).setMask(mask);
}

// Totals shown in a group footer or page footer are flagged to reset after that band prints, so
// each group or page shows its own figure. Any other band kind passes false.
bool ReportBand::resetsTotalsAfterPrint() const
{
    return m_kind == ReportBandKind::GroupFooter || m_kind == ReportBandKind::PageFooter;
}

ReportItem& ReportBand::addTotalItem(const QRectF& rect, ReportAggregate aggregate, ReportRecordValue value)
{
    // The total gets an empty name; Report::findTotal reaches it through the name of the item that
    // shows it.
    auto total = std::make_unique<ReportTotal>(QString(), aggregate, std::move(value));
    total->setResetAfterPrint(resetsTotalsAfterPrint());
    // The expression captures a raw pointer to the total. This stays valid because m_totals owns
    // the total for as long as the band exists.
    const ReportTotal* shown = total.get();
    ReportItem& item = add(ReportItemKind::Expression, rect);
    item.setExpression([shown](const ReportContext&) { return shown->value(); });
    // Storing the item's address beside the total is what lets totalOf map the item back to its
    // total.
    m_totals.emplace_back(&item, std::move(total));
    return item;
}

ReportItem& ReportBand::addSum(const QRectF& rect, const QString& field, const QString& mask)
{
    return addSum(rect, ReportField(field), mask);
}

ReportItem& ReportBand::addSum(const QRectF& rect, ReportRecordValue value, const QString& mask)
{
    // Unlike addCount, a sum also takes a mask, since it shows a number that may need formatting.
    return addTotalItem(rect, ReportAggregate::Sum, std::move(value)).setMask(mask);
}

ReportItem& ReportBand::addCount(const QRectF& rect, ReportRecordValue condition)
{
    return addTotalItem(rect, ReportAggregate::Count, std::move(condition));
}

ReportItem& ReportBand::addSystemData(const QRectF& rect, ReportSystemData data, const QString& prefix)
{
    return add(ReportItemKind::SystemData, rect).setSystemData(data).setPrefix(prefix);
}

ReportItem& ReportBand::addImage(const QRectF& rect, const QImage& image)
{
    return add(ReportItemKind::Image, rect).setImage(image);
}

ReportItem& ReportBand::addRectangle(const QRectF& rect)
{
    return add(ReportItemKind::Shape, rect).setShape(ReportShape::Rectangle);
}

ReportItem& ReportBand::addEllipse(const QRectF& rect)
{
    return add(ReportItemKind::Shape, rect).setShape(ReportShape::Ellipse);
}

ReportItem& ReportBand::addHorizontalLine(double left, double top, double width)
{
    // A line is a shape whose rectangle has zero height (or zero width for a vertical one), so its
    // length alone fixes where it runs.
    return add(ReportItemKind::Shape, QRectF(left, top, width, 0.0)).setShape(ReportShape::HorizontalLine);
}

ReportItem& ReportBand::addVerticalLine(double left, double top, double height)
{
    return add(ReportItemKind::Shape, QRectF(left, top, 0.0, height)).setShape(ReportShape::VerticalLine);
}

QList<ReportItem*> ReportBand::items() const
{
    QList<ReportItem*> list;
    for (const auto& item : m_items)
        list.append(item.get());
    return list;
}

ReportItem* ReportBand::findItem(const QString& name) const
{
    for (const auto& item : m_items) {
        // Items without a name are skipped, so an empty search name never matches an unnamed item.
        if (!item->name().isEmpty() && item->name().compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    }
    return nullptr;
}

ReportTotal* ReportBand::totalOf(const ReportItem& item) const
{
    // A linear search by address, so only the exact item returned by addSum or addCount matches;
    // any other item gives null.
    for (const auto& [shownBy, total] : m_totals) {
        if (shownBy == &item)
            return total.get();
    }
    return nullptr;
}

QList<ReportTotal*> ReportBand::totals() const
{
    QList<ReportTotal*> list;
    for (const auto& entry : m_totals)
        list.append(entry.second.get());
    return list;
}

ReportBand& ReportBand::addChild(double heightMm)
{
    // The number is the child count before the push plus one. A band named "Detail" that already
    // has one child names its second child "DetailChild2".
    m_children.push_back(std::make_unique<ReportBand>(ReportBandKind::Child, heightMm,
                                                      m_name + QStringLiteral("Child")
                                                          + QString::number(m_children.size() + 1)));
    return *m_children.back();
}

QList<ReportBand*> ReportBand::children() const
{
    QList<ReportBand*> list;
    for (const auto& child : m_children)
        list.append(child.get());
    return list;
}

ReportBand& ReportBand::setFrame(ReportFrames sides, double widthMm)
{
    m_frame = sides;
    m_frameWidth = widthMm;
    return *this;
}

ReportBand& ReportBand::setEnabled(bool enabled) { return AssignChained(*this, m_enabled, enabled); }

ReportBand& ReportBand::setForceNewPage(bool force) { return AssignChained(*this, m_forceNewPage, force); }

ReportBand& ReportBand::setForceNewColumn(bool force)
{
    return AssignChained(*this, m_forceNewColumn, force);
}

ReportBand& ReportBand::setStretchCellsTogether(bool together)
{
    return AssignChained(*this, m_stretchCellsTogether, together);
}

ReportBand& ReportBand::setReprintOnNewPage(bool reprint)
{
    return AssignChained(*this, m_reprintOnNewPage, reprint);
}

bool ReportBand::spansColumns() const
{
    // An explicit setSpansColumns call wins. Otherwise only title, page header and page footer
    // bands span the columns by default.
    if (m_spansColumns)
        return *m_spansColumns;
    return m_kind == ReportBandKind::Title || m_kind == ReportBandKind::PageHeader
        || m_kind == ReportBandKind::PageFooter;
}

ReportBand& ReportBand::setSpansColumns(bool spans) { return AssignChained(*this, m_spansColumns, spans); }

ReportBand& ReportBand::setBeforePrint(Hook hook)
{
    return AssignChained(*this, m_beforePrint, std::move(hook));
}

ReportBand& ReportBand::setAfterPrint(Hook hook)
{
    return AssignChained(*this, m_afterPrint, std::move(hook));
}

ReportBand& ReportBand::setDataSource(const ReportDataSource& source)
{
    return AssignChained(*this, m_dataSource, source);
}

ReportBand& ReportBand::setGroupKey(ReportRecordValue key)
{
    return AssignChained(*this, m_groupKey, std::move(key));
}
