/*
 * Checks that the user manual's HTML and the student import agree on the workbook layout. Each
 * manual table is parsed into a map from field caption to column letter. That map is compared with
 * what the import layout reads from a one-row sheet in which every cell holds its own column
 * letter. A second test searches the tag-stripped manual text for fixed sentences. The manual is
 * read from the source tree under ORVANE_SOURCE_DIR.
 */
#include "platform/workbook/WorkbookReader.h"
#include "students/bulk/StudentImportLayout.h"
#include "students/bulk/StudentImportRow.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace {

// The manual is the only place a school learns the workbook's layout: what
// it says must be what the import reads.
class ImportManualTest : public ::testing::Test {
protected:
    static QString manualHtml()
    {
        QFile file(QStringLiteral(ORVANE_SOURCE_DIR "/resources/manuel/manuel.html"));
        // EXPECT rather than ASSERT lets the helper return a value, so a missing file yields an
        // empty string and the later checks fail with their own messages.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    // The manual as a reader sees it: no tags, entities read, blanks collapsed.
    static QString manualText()
    {
        QString text = manualHtml();
        // Tags are stripped before entities are decoded, so an encoded "&lt;" in the prose is not
        // mistaken for the start of a tag.
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        // Only these two entities are decoded; any other entity stays as written, so an expected
        // sentence containing one would not match.
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        return text.simplified();
    }

    // Column letter by field caption, from the manual's table of that id.
    static QHash<QString, QString> manualColumns(const QString& tableId)
    {
        const QString html = manualHtml();
        // The lazy ".*?" together with DotMatchesEverything spans line breaks and stops at the
        // first closing tag after the id, so one table never swallows the next.
        const QRegularExpression table(QStringLiteral("<table id=\"%1\".*?</table>").arg(tableId),
                                       QRegularExpression::DotMatchesEverythingOption);
        const QString rows = table.match(html).captured(0);
        EXPECT_FALSE(rows.isEmpty()) << tableId.toStdString();
        QHash<QString, QString> columns;
        // Only rows whose first cell is a single capital letter, directly followed by a plain
        // second cell, are counted. A repeated caption keeps its last letter, because
        // QHash::insert replaces the earlier value.
        const QRegularExpression row(QStringLiteral("<tr><td>([A-Z])</td><td>([^<]*)</td>"));
        for (auto match = row.globalMatch(rows); match.hasNext();) {
            const auto found = match.next();
            columns.insert(found.captured(2), found.captured(1));
        }
        return columns;
    }

    // What the import reads from a one-row sheet whose every cell holds its
    // own column letter, by the manual's field caption.
    static QHash<QString, QString> importedColumns(const StudentImportLayout& layout)
    {
        WorkbookSheetContent sheet(QStringLiteral("6A"));
        // Columns 1 to 15 hold "A" to "O", so column 12 holds "L", and each field read reports the
        // column it came from.
        for (int column = 1; column <= 15; ++column)
            sheet.setValue(1, column, QString(QChar(u'A' + column - 1)));
        // The data sits in row 1, so getting exactly one row back shows the import expects no
        // header line.
        const QList<StudentImportRow> rows = layout.readRows(WorkbookReader({sheet}));
        EXPECT_EQ(rows.size(), 1);
        if (rows.isEmpty())
            return {};
        const StudentImportRow& read = rows.first();
        QHash<QString, QString> columns{
            {"Nom", read.nom},
            {"Prénoms", read.prenom},
            {"Sexe", read.sexe},
            {"Date de naissance (jj/mm/aaaa)", read.dateNaissance},
            {"Lieu de naissance", read.lieuNaissance},
            {"Redoublant", read.redoublant},
            {"Téléphone", read.telephone},
            {"Adresse", read.adresse},
            {"Père", read.pere},
            {"Mère", read.mere},
            {"Tuteur", read.tuteur},
            {"Nationalité", read.nationalite},
        };
        // Matricule is added only for that layout, which is why the plain map has 12 captions and
        // the other has 13.
        if (layout.avecMatricule())
            columns.insert(QStringLiteral("Matricule"), read.matricule);
        return columns;
    }
};

TEST_F(ImportManualTest, BothLayoutsAreTheColumnsTheImportReads)
{
    const QHash<QString, QString> without = manualColumns(QStringLiteral("import-sans-matricule"));
    EXPECT_EQ(without.size(), 12);
    EXPECT_EQ(without, importedColumns(StudentImportLayout::WithoutMatricule()));
    EXPECT_EQ(without.value("Nom"), "A");
    EXPECT_EQ(without.value("Nationalité"), "L");

    const QHash<QString, QString> with = manualColumns(QStringLiteral("import-avec-matricule"));
    EXPECT_EQ(with.size(), 13);
    EXPECT_EQ(with, importedColumns(StudentImportLayout::WithMatricule()));
    // With matricules, every field one column to the right.
    for (auto field = without.cbegin(); field != without.cend(); ++field)
        EXPECT_EQ(with.value(field.key()), QString(QChar(field.value().at(0).unicode() + 1))) << field.key().toStdString();
}

TEST_F(ImportManualTest, TheManualSaysWhatANewSchoolLearntOneErrorAtATime)
{
    const QString text = manualText();
    // Each phrase must occur verbatim after whitespace is collapsed. The literals are UTF-8 bytes,
    // hence fromUtf8.
    for (const char* line : {
             "aucune ligne d'en-tête", "tout est alors décalé d'une colonne vers la droite",
             "Sexe : M pour masculin, F pour féminin (majuscule ou minuscule), ou une cellule vide",
             "Redoublant : O pour oui ; N ou une cellule vide pour non",
             "quand la langue de sa classe a le code « EN » : titre « SCHOOL FEES RECEIPT »",
             "Une classe anglophone doit appartenir à un niveau d'une section anglophone",
             "le caissier, de « Réaliser un versement » et des frais cochés pour lui dans Autorisations Versement",
         })
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
}

} // namespace
