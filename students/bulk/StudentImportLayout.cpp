#include "students/bulk/StudentImportLayout.h"

#include "platform/workbook/WorkbookReader.h"
#include "students/bulk/StudentImportRow.h"

#include <QList>

namespace {

// A text without the blanks and control characters at either end.
QString withoutBlankEnds(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= ' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= ' ')
        --last;
    return text.mid(first, last - first);
}

// A cell's text without the blanks and control characters at either end.
QString trimmedText(const WorkbookReader& workbook, int row, int column)
{
    return withoutBlankEnds(workbook.cellText(0, row, column));
}

} // namespace

StudentImportLayout StudentImportLayout::WithMatricule()
{
    return StudentImportLayout(true);
}

StudentImportLayout StudentImportLayout::WithoutMatricule()
{
    return StudentImportLayout(false);
}

QString StudentImportLayout::nationaliteParDefaut() const
{
    return m_avecMatricule ? QStringLiteral("CAMEROUNAISE") : QStringLiteral("Camerounaise");
}

QList<StudentImportRow> StudentImportLayout::readRows(const WorkbookReader& workbook) const
{
    QList<StudentImportRow> rows;
    const int c = firstColumn();
    for (int ligne = 1; !trimmedText(workbook, ligne, 1).isEmpty(); ++ligne) {
        const auto text = [&](int column) { return trimmedText(workbook, ligne, c + column); };
        StudentImportRow row;
        row.ligne = ligne;
        if (m_avecMatricule)
            row.matricule = text(0);
        row.nom = text(1);
        row.prenom = text(2);
        row.sexe = text(3);
        row.dateNaissance = text(4).remove(QLatin1Char(' '));
        row.lieuNaissance = text(5);
        row.redoublant = text(6);
        row.telephone = text(7);
        row.adresse = text(8);
        row.pere = text(9);
        row.mere = text(10);
        row.tuteur = text(11);
        row.nationalite = text(12);
        rows.append(row);
    }
    return rows;
}

int StudentImportLayout::firstFilledRowFrom(const WorkbookReader& workbook, int row) const
{
    // Among the cells the sheet stores: a sheet whose last cell lies on its
    // millionth row is not walked row by row.
    return workbook.firstRowHolding(0, row, lastColumn(),
                                    [](const QString& text) { return !withoutBlankEnds(text).isEmpty(); });
}
