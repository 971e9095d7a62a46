#include "students/bulk/ExportEleve.h"

#include "data/KVDataModuleU.h"
#include "platform/files/StagedFiles.h"
#include "platform/sql/AppError.h"
#include "platform/workbook/SpreadsheetSheetName.h"
#include "platform/workbook/WorkbookWriter.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int classCodeLength = 15;
constexpr int classLabelLength = 40;
// The columns of a backup, A to N.
constexpr int writtenColumns = 14;
// The birth date's column, E.
constexpr int birthDateColumn = 5;

SqlRunner year()
{
    return KVDataModule->Year();
}

// "AND <column> = ?" for a text that fills the field, "LIKE ?" from its start otherwise.
QString fromStart(const QString& column, const QString& texte, int length, QVariantList& values)
{
    if (texte.size() >= length) {
        values.append(texte);
        return QStringLiteral(" AND UPPER(") + column + QStringLiteral(") = ?");
    }
    values.append(EscapeLikePattern(texte) + QLatin1Char('%'));
    return QStringLiteral(" AND UPPER(") + column + QStringLiteral(") LIKE ?");
}

// The student filter's "%" and "_" act as wildcards: the text is bound as typed.
QString likePattern(const ExportEleve::Filtre& filtre)
{
    const QString& texte = filtre.texte;
    switch (filtre.comparaison) {
    case ExportEleve::Comparaison::CommencePar:
        return texte + QLatin1Char('%');
    case ExportEleve::Comparaison::SeTerminePar:
        return QLatin1Char('%') + texte;
    case ExportEleve::Comparaison::Contient:
        break;
    }
    return QLatin1Char('%') + texte + QLatin1Char('%');
}

SqlResult students(const QString& codeClasse, const ExportEleve::Filtre& filtre)
{
    QString sql = QStringLiteral(
        "SELECT E.mat, P.nom, P.pnom, E.sexe, E.dnais, E.lnais, E.en_regle, E.redoublant, P.tel, P.adr, "
        "E.pere, E.mere, E.tuteur, P.nat FROM eleve E, personne P WHERE E.mat = P.mat AND E.idclasse = ?");
    QVariantList values{codeClasse};
    if (!filtre.texte.trimmed().isEmpty()) {
        sql += filtre.champ == ExportEleve::Champ::NomsEtPrenoms
                   ? QStringLiteral(" AND UPPER(TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))) LIKE ?")
                   : QStringLiteral(" AND P.mat LIKE ?");
        values.append(likePattern(filtre));
    }
    sql += QStringLiteral(" ORDER BY P.nom ASC, P.pnom ASC, P.mat ASC");
    return year().run(sql, values);
}

QString flag(const QString& stored, bool classesChoisies)
{
    if (!classesChoisies)
        return stored;
    return stored == QLatin1String("1") ? QStringLiteral("O") : QStringLiteral("N");
}

} // namespace

QList<ExportEleve::Classe> ExportEleve::Classes(Critere critere, const QString& texte)
{
    QString sql = QStringLiteral("SELECT C.code, lib, niv FROM classe C, niveau N WHERE C.niv = N.code");
    QVariantList values;
    if (critere == Critere::Niveau) {
        sql += QStringLiteral(" AND niv = ?");
        values.append(texte);
    } else if (!texte.isEmpty()) {
        sql += critere == Critere::Code ? fromStart(QStringLiteral("C.code"), texte, classCodeLength, values)
                                        : fromStart(QStringLiteral("lib"), texte, classLabelLength, values);
    }
    sql += QStringLiteral(" ORDER BY lib ASC");
    const SqlResult rows = year().run(sql, values);
    QList<Classe> classes;
    for (int i = 0; i < rows.size(); ++i)
        classes.append({rows.text(i, "code"), rows.text(i, "lib"), rows.text(i, "niv")});
    return classes;
}

QStringList ExportEleve::CodesNiveau()
{
    const SqlResult rows = year().run(QStringLiteral("SELECT code FROM niveau ORDER BY code ASC"));
    QStringList codes;
    for (int i = 0; i < rows.size(); ++i)
        codes.append(rows.text(i, "code"));
    return codes;
}

void ExportEleve::EcrireClasse(StagedFiles& listes, const QString& chemin, const QString& codeClasse,
                               const Filtre& filtre, bool classesChoisies)
{
    const SqlResult rows = students(codeClasse, filtre);
    WorkbookWriter workbook;
    WorkbookSheet& sheet = workbook.addSheet(codeClasse);
    // Text cells keep matricules and telephone numbers as typed when the list
    // is opened and edited; the format covers the text columns of the rows
    // written. A single class keeps its birth dates as date values, in a
    // date format; several classes write them as text.
    for (int column = 1; column <= writtenColumns && !rows.isEmpty(); ++column) {
        const bool date = column == birthDateColumn && !classesChoisies;
        sheet.setStyle(WorkbookRange{1, column, rows.size(), column},
                       WorkbookCellStyle{.numberFormat = date ? WorkbookCellStyle::DateFormat
                                                              : WorkbookCellStyle::TextFormat});
    }
    static const char* const texts[] = {"mat", "nom", "pnom", "sexe"};
    static const char* const tail[] = {"tel", "adr", "pere", "mere", "tuteur", "nat"};
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        int c = 1;
        for (const char* column : texts)
            sheet.setValue(r, c++, rows.text(i, QLatin1String(column)));
        const QDate dnais = rows.value(i, "dnais").toDate();
        sheet.setValue(r, c++, classesChoisies ? QVariant(dnais.toString(QStringLiteral("dd/MM/yyyy"))) : QVariant(dnais));
        sheet.setValue(r, c++, rows.text(i, "lnais"));
        sheet.setValue(r, c++, flag(rows.text(i, "en_regle"), classesChoisies));
        sheet.setValue(r, c++, flag(rows.text(i, "redoublant"), classesChoisies));
        for (const char* column : tail)
            sheet.setValue(r, c++, rows.text(i, QLatin1String(column)));
    }
    workbook.stage(listes, chemin);
}

QStringList ExportEleve::NomsDesListes(const QStringList& codesClasses)
{
    QStringList noms(codesClasses.size());
    QStringList pris;
    // A class whose code is a file name as it stands keeps it; a code that
    // loses characters to the cleaning comes after, so that its file never
    // takes the name of another class's code.
    for (const bool codeIntact : {true, false}) {
        for (qsizetype i = 0; i < codesClasses.size(); ++i) {
            const QString& code = codesClasses.at(i);
            if ((SpreadsheetSheetName::Clean(code) == code) != codeIntact)
                continue;
            pris.append(SpreadsheetSheetName::Unique(code, pris));
            noms[i] = pris.last() + QStringLiteral(".xlsx");
        }
    }
    return noms;
}

QString ExportEleve::ListesRenommees(const QStringList& codesClasses, const QStringList& paths)
{
    QStringList lignes;
    for (qsizetype i = 0; i < qMin(codesClasses.size(), paths.size()); ++i) {
        const QString fichier = QFileInfo(paths.at(i)).fileName();
        if (fichier != codesClasses.at(i) + QStringLiteral(".xlsx"))
            lignes.append(QStringLiteral("%1 : %2").arg(codesClasses.at(i), fichier));
    }
    if (lignes.isEmpty())
        return {};
    return QStringLiteral("Ces classes ont leur liste sous un autre nom que leur code :\n") + lignes.join(u'\n');
}

QStringList ExportEleve::Exporter(const QString& dossier, const QStringList& codesClasses, const Filtre& filtre,
                                  bool classesChoisies, const std::function<bool(int, int)>& progress)
{
    const QStringList noms = NomsDesListes(codesClasses);
    // The lists take their names together at the end: a stopped export
    // replaces none of the lists already in the folder.
    StagedFiles listes;
    QStringList paths;
    const int total = int(codesClasses.size());
    for (int done = 0; done < total; ++done) {
        if (progress && !progress(done, total))
            return {};
        const QString path = QDir(dossier).filePath(noms.at(done));
        try {
            EcrireClasse(listes, path, codesClasses.at(done), filtre, classesChoisies);
        } catch (const AppError&) {
            // The lists written before a failure are kept.
            listes.publish();
            throw;
        }
        paths.append(path);
    }
    if (progress)
        progress(total, total);
    listes.publish();
    return paths;
}
