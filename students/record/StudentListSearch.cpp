/*
 * Filters the consultation's rows by a part of the name and a part of the matricule. setRows keeps
 * only a pointer to the rows, so they must outlive the search, and folds each row's two texts
 * once. test folds what is typed and returns a row test that only looks up the folded lists.
 */
#include "students/record/StudentListSearch.h"

#include <algorithm>

void StudentListSearch::setRows(const SqlResult& rows)
{
    m_rows = &rows;
    m_names.clear();
    m_matricules.clear();
    m_name.clear();
    m_matricule.clear();
    foldRows();
}

QString StudentListSearch::Folded(const QString& text)
{
    // Most names hold no accent: upper case is all they need.
    const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (plain)
        return text.toUpper();
    QString folded;
    // Form D splits "é" into "e" and a combining accent; dropping the non-spacing marks turns
    // "Hélène" into "HELENE".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    }
    return folded.toUpper();
}

// Once for the rows read, so that a key typed only compares.
void StudentListSearch::foldRows()
{
    const int names = m_rows->indexOf(QStringLiteral("nomp"));
    const int matricules = m_rows->indexOf(QStringLiteral("mat"));
    m_names.reserve(m_rows->size());
    m_matricules.reserve(m_rows->size());
    for (int row = 0; row < m_rows->size(); ++row) {
        m_names.append(Folded(m_rows->value(row, names).toString()));
        m_matricules.append(Folded(m_rows->value(row, matricules).toString()));
    }
}

bool StudentListSearch::narrows(const QString& name, const QString& matricule) const
{
    // True when the new parts contain the last ones: after "DUP", typing "DUPO" narrows, since
    // every row holding "DUPO" holds "DUP".
    return Folded(name.trimmed()).contains(m_name) && Folded(matricule.trimmed()).contains(m_matricule);
}

ResultTableModel::RowTest StudentListSearch::test(const QString& name, const QString& matricule)
{
    m_name = Folded(name.trimmed());
    m_matricule = Folded(matricule.trimmed());
    if (m_name.isEmpty() && m_matricule.isEmpty())
        return {};
    // The test reads m_name and m_matricule when it runs, so a later call to test changes what
    // earlier tests keep; row numbers must be those of the rows given to setRows.
    return [this](int row) {
        return m_names.at(row).contains(m_name) && m_matricules.at(row).contains(m_matricule);
    };
}
