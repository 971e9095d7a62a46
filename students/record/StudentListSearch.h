#pragma once

#include "platform/sql/SqlResult.h"
#include "platform/ui/ResultTableModel.h"

#include <QString>
#include <QStringList>

// The students consultation's two search boxes over the rows read once: a
// part of the name and first names ("nomp") and a part of the matricule
// ("mat"), compared as the server compares names (any letter case, accents
// ignored), what is typed taken as it stands (no wildcard), blanks around it
// ignored.
class StudentListSearch {
public:
    // The rows searched from now on.
    void setRows(const SqlResult& rows);
    // The test of the rows holding both parts (null when both are empty).
    ResultTableModel::RowTest test(const QString& name, const QString& matricule);
    // Whether a search for these parts keeps only rows the last one kept (a
    // key added to what was typed), so that only those need trying.
    bool narrows(const QString& name, const QString& matricule) const;

    // The text as compared: upper case, without accents.
    static QString Folded(const QString& text);

private:
    void foldRows();

    const SqlResult* m_rows = nullptr;
    QStringList m_names;        // folded, row by row
    QStringList m_matricules;
    QString m_name;             // the parts last searched, folded
    QString m_matricule;
};
