#pragma once

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportItem.h"
#include "platform/report/ReportTotal.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ReportContext;

enum class ReportBandKind {
    Title,         // once, at the top of the first page, across the page
    PageHeader,    // at the top of every page, across the page
    ColumnHeader,  // at the top of every column
    GroupHeader,   // when the value of its group key changes
    Detail,        // once per record of the report's data
    SubDetail,     // once per record of its own data, after each detail record
    Child,         // right after the band it belongs to
    GroupFooter,   // when its group ends
    Summary,       // once, after the last record
    PageFooter     // at the bottom of every page, across the page
};

// A horizontal strip of a report, printed as a whole with its items. Heights
// and item positions are in millimetres; a band in the column flow is as wide
// as a column, the others as wide as the page between its margins.
class ReportBand {
public:
    using Hook = std::function<void(ReportContext& context)>;

    ReportBand(ReportBandKind kind, double heightMm, QString name);
    ReportBand(const ReportBand&) = delete;
    ReportBand& operator=(const ReportBand&) = delete;

    ReportBandKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    ReportBand& setName(const QString& name);
    double height() const { return m_height; }
    ReportBand& setHeight(double heightMm);

    // ---- items (rectangles in millimetres from the band's upper left corner)
    ReportItem& addLabel(const QRectF& rect, const QString& text);
    ReportItem& addField(const QRectF& rect, const QString& field, const QString& mask = {});
    ReportItem& addExpression(const QRectF& rect, ReportItem::Expression expression,
                              const QString& mask = {});
    // Running totals shown by an item; see ReportTotal for when they restart.
    ReportItem& addSum(const QRectF& rect, const QString& field, const QString& mask = {});
    ReportItem& addSum(const QRectF& rect, ReportRecordValue value, const QString& mask = {});
    ReportItem& addCount(const QRectF& rect, ReportRecordValue condition = {});
    ReportItem& addSystemData(const QRectF& rect, ReportSystemData data, const QString& prefix = {});
    ReportItem& addImage(const QRectF& rect, const QImage& image = {});
    ReportItem& addRectangle(const QRectF& rect);
    ReportItem& addEllipse(const QRectF& rect);
    ReportItem& addHorizontalLine(double left, double top, double width);
    ReportItem& addVerticalLine(double left, double top, double height);

    QList<ReportItem*> items() const;
    // Case-insensitive search among this band's items (not its children).
    ReportItem* findItem(const QString& name) const;
    // The total behind a sum or count item, to change its source or reset.
    ReportTotal* totalOf(const ReportItem& item) const;
    QList<ReportTotal*> totals() const;

    // ---- child bands, printed right after this one
    ReportBand& addChild(double heightMm);
    QList<ReportBand*> children() const;

    // ---- options
    ReportFrames frame() const { return m_frame; }
    double frameWidth() const { return m_frameWidth; }
    ReportBand& setFrame(ReportFrames sides, double widthMm = 0.2);
    bool isEnabled() const { return m_enabled; }
    ReportBand& setEnabled(bool enabled);
    // Start a new page (or column) before this band, unless the page (or
    // column) holds nothing yet.
    bool forceNewPage() const { return m_forceNewPage; }
    ReportBand& setForceNewPage(bool force = true);
    bool forceNewColumn() const { return m_forceNewColumn; }
    ReportBand& setForceNewColumn(bool force = true);
    // Stretching text cells all take the height of the tallest one, so that a
    // ruled row stays even.
    bool stretchCellsTogether() const { return m_stretchCellsTogether; }
    ReportBand& setStretchCellsTogether(bool together = true);
    // A group header printed again at the top of each new page or column
    // while its group goes on.
    bool reprintOnNewPage() const { return m_reprintOnNewPage; }
    ReportBand& setReprintOnNewPage(bool reprint = true);
    // A band of the column flow (summary, group bands) printed across all the
    // columns, below whatever the page holds.
    bool spansColumns() const;
    ReportBand& setSpansColumns(bool spans = true);

    // ---- hooks
    const Hook& beforePrint() const { return m_beforePrint; }
    ReportBand& setBeforePrint(Hook hook);
    const Hook& afterPrint() const { return m_afterPrint; }
    ReportBand& setAfterPrint(Hook hook);

    // ---- data bands and groups
    const ReportDataSource& dataSource() const { return m_dataSource; }
    ReportBand& setDataSource(const ReportDataSource& source);
    const ReportRecordValue& groupKey() const { return m_groupKey; }
    ReportBand& setGroupKey(ReportRecordValue key);
    ReportBand* footer() const { return m_footer; }
    void setFooter(ReportBand* footer) { m_footer = footer; }

private:
    ReportItem& add(ReportItemKind kind, const QRectF& rect);
    ReportItem& addTotalItem(const QRectF& rect, ReportAggregate aggregate, ReportRecordValue value);
    bool resetsTotalsAfterPrint() const;

    ReportBandKind m_kind;
    double m_height;
    QString m_name;
    std::vector<std::unique_ptr<ReportItem>> m_items;
    std::vector<std::pair<const ReportItem*, std::unique_ptr<ReportTotal>>> m_totals;
    std::vector<std::unique_ptr<ReportBand>> m_children;
    ReportFrames m_frame;
    double m_frameWidth = 0.2;
    bool m_enabled = true;
    bool m_forceNewPage = false;
    bool m_forceNewColumn = false;
    bool m_stretchCellsTogether = false;
    bool m_reprintOnNewPage = false;
    std::optional<bool> m_spansColumns;
    Hook m_beforePrint;
    Hook m_afterPrint;
    ReportDataSource m_dataSource;
    ReportRecordValue m_groupKey;
    ReportBand* m_footer = nullptr;
};
