#pragma once

#include "platform/ui/PiecewiseTableModel.h"
#include "platform/sql/TickedKeys.h"

#include <functional>

// A long check list read a piece at a time (see PiecewiseTableModel): one
// column, each row's text and tick made only when the view draws it. The
// ticks are either the user's, kept by key as a rule over the whole list
// (TickedKeys), or shown from each row and left unchangeable.
class PiecewiseCheckModel : public PiecewiseTableModel {
    Q_OBJECT
public:
    using RowText = std::function<QString(const SqlResult& rows, int row)>;
    using RowTick = std::function<bool(const SqlResult& rows, int row)>;

    // keyColumn: the column no two rows share, by which ticks are kept.
    PiecewiseCheckModel(QString keyColumn, RowText text, QObject* parent = nullptr);

    // The ticks show this of each row; the user cannot change them.
    void showTicks(RowTick tick) { m_shownTick = std::move(tick); }

    const TickedKeys& ticks() const { return m_ticks; }
    QString key(int row) const;
    void setTicked(int row, bool ticked);
    // Every row of the list, or none, read or not.
    void setAllTicked(bool ticked);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    // The user's ticks changed.
    void ticksChanged();

private:
    QString m_keyColumn;
    RowText m_text;
    RowTick m_shownTick;
    TickedKeys m_ticks;
};
