#include "students/bulk/StudentImportLayout.h"

#include "platform/workbook/WorkbookReader.h"
#include "students/bulk/StudentImportRow.h"

#include <QList>

namespace {

// A cell's text without the blanks and control characters at either end.
QString trimmedText(const WorkbookReader& workbook, int row, int column)
{
    const QString text = workbook.cellText(0, row, column);
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= ' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= ' ')
        --last;
    return text.mid(first, last - first);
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
    const int lastRow = workbook.usedRange(0).lastRow;
    for (int ligne = row; ligne <= lastRow; ++ligne) {
        for (int column = 1; column <= lastColumn(); ++column) {
            if (!trimmedText(workbook, ligne, column).isEmpty())
                return ligne;
        }
    }
    return 0;
}
