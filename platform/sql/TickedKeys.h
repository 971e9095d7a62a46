#pragma once

#include <QSet>
#include <QString>
#include <QVariantList>

// Which rows of a list are ticked, kept as a rule over the whole list rather
// than row by row: none or all of them, except the keys ticked or unticked
// since. "All" thus ticks every row the list's statement reads, those never
// read onto the screen included, and whoever acts on the ticked rows reads
// them through that statement, less the exceptions.
class TickedKeys {
public:
    bool isTicked(const QString& key) const { return m_all != m_exceptions.contains(key); }
    void set(const QString& key, bool ticked);
    // Every row, or none, and no exception.
    void setAll(bool ticked);

    // The rule: every row but the exceptions, or the exceptions alone.
    bool all() const { return m_all; }
    const QSet<QString>& exceptions() const { return m_exceptions; }
    // How many of the list's `total` rows are ticked (the exceptions are
    // keys of its rows).
    qsizetype count(qsizetype total) const;
    bool none() const { return !m_all && m_exceptions.isEmpty(); }
    // The condition a list's statement adds to read its ticked rows alone,
    // on the expression of its key, the keys bound (appended to values);
    // empty when every row is ticked.
    QString Condition(const QString& key, QVariantList& values) const;

private:
    bool m_all = false;
    QSet<QString> m_exceptions;
};
