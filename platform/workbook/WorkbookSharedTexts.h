#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

// The shared texts of a workbook, kept as one run of characters and where
// each text ends: a table of millions of short texts costs what its
// characters do, not a string apiece. A text is made when a cell first names
// it, then handed shared to every cell naming it again.
class WorkbookSharedTexts {
public:
    void append(QStringView text);
    qsizetype size() const { return m_ends.size(); }
    // The text at index; index within [0, size()).
    QString at(qsizetype index) const;

private:
    QString m_characters;
    // Where each text ends: a table holds fewer characters than a file of its
    // limit's size has bytes, far fewer than four billion.
    QList<quint32> m_ends;
    mutable QHash<qsizetype, QString> m_named;
};
