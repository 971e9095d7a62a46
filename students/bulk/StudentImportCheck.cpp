/*
 * Checks the rows of an imported class list before anything is written and returns the first
 * refused row as a dialog's kind and text. firstFinding first looks for matricules a spreadsheet
 * turned into exponent numbers. It then fetches, in batches, which of the list's matricules the
 * year already holds for a person or a photo. Each row then passes through the name, matricule,
 * date, sex and repeating checks in that order, and the first finding ends the pass. The
 * Matricules record grows as rows pass, so a later row that repeats an earlier row's matricule is
 * refused. TakenMeanwhile reuses the same batched lookup.
 */
#include "students/bulk/StudentImportCheck.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"
#include "students/bulk/StudentImportLayout.h"
#include "students/bulk/StudentImportRow.h"

#include <QRegularExpression>

namespace {

const QString crlf = QStringLiteral("\r\n");

// An empty text is accepted, and the comparison ignores case: for sex, "m", "M", "f", "F" and ""
// pass.
bool isOneOf(const QString& text, QLatin1Char first, QLatin1Char second)
{
    return text.isEmpty() || text.compare(QString(first), Qt::CaseInsensitive) == 0
           || text.compare(QString(second), Qt::CaseInsensitive) == 0;
}

StudentImportFinding warning(const QString& text)
{
    return {MessageKind::Warning, text};
}

// Matricules compare as the server compares keys: without regard to case or
// to blanks at the end.
QString matriculeKey(const QString& matricule)
{
    // Only spaces are dropped, and only at the end. "AB12  " and "ab12" give the same key, but a
    // leading blank or a trailing tab keeps the keys apart.
    qsizetype end = matricule.size();
    while (end > 0 && matricule.at(end - 1) == u' ')
        --end;
    return matricule.left(end).toCaseFolded();
}

// The lists of matricules asked about at once: a whole school fits in a few.
constexpr int matriculesPerQuery = 500;

// Runs one query per part of at most 500 matricules, each with placeholders for that part's count
// appended in parentheses to the SQL given. For example, 1200 matricules make queries of 500, 500
// and 200. An empty list runs no query and returns an empty set. The values found are stored as
// keys, so callers must look them up through matriculeKey.
QSet<QString> keysFound(const QString& sqlBeforeList, const QStringList& matricules)
{
    QSet<QString> found;
    for (qsizetype first = 0; first < matricules.size(); first += matriculesPerQuery) {
        const QStringList part = matricules.mid(first, matriculesPerQuery);
        QVariantList values;
        for (const QString& matricule : part)
            values.append(matricule);
        const SqlResult rows = KVDataModule->Year().run(
            sqlBeforeList + QStringLiteral(" (") + Placeholders(int(part.size())) + QStringLiteral(")"), values);
        for (int i = 0; i < rows.size(); ++i)
            found.insert(matriculeKey(rows.rows[i].value(0).toString()));
    }
    return found;
}

} // namespace

StudentImportCheck::StudentImportCheck(const StudentImportLayout& layout, const QString& codeClasse)
    : m_layout(layout), m_classe(codeClasse)
{
}

QDate StudentImportCheck::ConvertDate(const QString& text)
{
    // Only digits and slashes are accepted. A blank around the text or a dash separator fails the
    // match, leaves the date invalid and raises the AppError below.
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{1,4})$"));
    const QRegularExpressionMatch match = shape.match(text);
    QDate date;
    if (match.hasMatch()) {
        // "5/3/07" gives 2007 and "5/3/75" gives 1975. A one-digit year such as "9" becomes 2009,
        // while a three-digit year such as "999" stays as it is.
        int year = match.captured(3).toInt();
        // A two-digit year, as the workstation reads it, falls within a
        // century around today.
        if (match.captured(3).size() <= 2)
            year += year < 50 ? 2000 : 1900;
        // An impossible day or month, such as 31/02/2005, makes an invalid QDate and ends in the
        // AppError.
        date = QDate(year, match.captured(2).toInt(), match.captured(1).toInt());
    }
    if (!date.isValid())
        throw AppError(QStringLiteral("'") + text + QStringLiteral("' n'est pas une date correcte"));
    return date;
}

QString StudentImportCheck::DateText(const StudentImportRow& row)
{
    // Only a truly empty cell takes the default; a cell holding blanks keeps its text and is
    // checked as typed.
    return row.dateNaissance.isEmpty() ? DateParDefaut : row.dateNaissance;
}

std::optional<StudentImportFinding> StudentImportCheck::firstFinding(const QList<StudentImportRow>& rows) const
{
    Matricules matricules;
    // The number check and the database lookup run only in the layout with matricules. Because the
    // number check comes first, a list with exponent matricules sends no query at all.
    if (m_layout.avecMatricule()) {
        if (auto finding = checkNumbers(rows))
            return finding;
        matricules = storedMatricules(rows);
    }
    // The same Matricules is passed to every row by reference, so each row's matricule is recorded
    // for the rows after it.
    for (const StudentImportRow& row : rows) {
        if (auto finding = checkRow(row, matricules))
            return finding;
    }
    return std::nullopt;
}

std::optional<StudentImportFinding> StudentImportCheck::checkNumbers(const QList<StudentImportRow>& rows) const
{
    // Matches "1.5e+10" or "-3E-02". The sign after the e is required, so "1e10" is not caught
    // here.
    static const QRegularExpression exponent(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?[eE][+-][0-9]+$"));
    QStringList lines;
    QStringList numbers;
    for (const StudentImportRow& row : rows) {
        if (!exponent.match(row.matricule).hasMatch())
            continue;
        // Every such line is named, but a number shared by several lines is listed only once.
        lines.append(QString::number(row.ligne));
        if (!numbers.contains(row.matricule))
            numbers.append(row.matricule);
    }
    if (lines.isEmpty())
        return std::nullopt;
    const bool one = lines.size() == 1;
    return warning(QStringLiteral("Classe de ") + m_classe + (one ? QStringLiteral(", Ligne ") : QStringLiteral(", Lignes "))
                   + lines.join(QStringLiteral(", ")) + QStringLiteral(", colonne A : ")
                   + (one ? QStringLiteral("le tableur a changé le matricule en nombre (")
                          : QStringLiteral("le tableur a changé les matricules en nombres ("))
                   + numbers.join(QStringLiteral(", "))
                   + QStringLiteral(") et en a perdu les chiffres.") + crlf
                   + QStringLiteral("Mettez la colonne A au format Texte, saisissez à nouveau les matricules, puis "
                                    "importez la liste."));
}

StudentImportCheck::Matricules StudentImportCheck::storedMatricules(const QList<StudentImportRow>& rows)
{
    QStringList listed;
    for (const StudentImportRow& row : rows)
        listed.append(row.matricule);
    Matricules matricules;
    // Both sets cover every row's matricule, including those of rows that a later check refuses.
    matricules.persons = keysFound(QStringLiteral("SELECT mat FROM personne WHERE mat IN"), listed);
    matricules.photos = keysFound(QStringLiteral("SELECT matricule FROM photos WHERE matricule IN"), listed);
    return matricules;
}

QStringList StudentImportCheck::TakenMeanwhile(const QStringList& matricules)
{
    // Persons are asked only when no photo matches. So when at least one photo matches, the result
    // lists only the photo matches, in the order and spelling of the input.
    QSet<QString> held = keysFound(QStringLiteral("SELECT matricule FROM photos WHERE matricule IN"), matricules);
    if (held.isEmpty())
        held = keysFound(QStringLiteral("SELECT mat FROM personne WHERE mat IN"), matricules);
    QStringList taken;
    for (const QString& matricule : matricules) {
        if (held.contains(matriculeKey(matricule)))
            taken.append(matricule);
    }
    return taken;
}

std::optional<StudentImportFinding> StudentImportCheck::checkRow(const StudentImportRow& row,
                                                                 Matricules& matricules) const
{
    if (auto finding = checkName(row))
        return finding;
    if (auto finding = checkMatricule(row, matricules))
        return finding;
    if (auto finding = checkDate(row))
        return finding;
    if (auto finding = checkSex(row))
        return finding;
    return checkRepeating(row);
}

QString StudentImportCheck::where(const StudentImportRow& row) const
{
    return QStringLiteral("Classe de ") + m_classe + QStringLiteral(", Ligne ") + QString::number(row.ligne);
}

std::optional<StudentImportFinding> StudentImportCheck::checkName(const StudentImportRow& row) const
{
    // Without matricule an empty name ends the list: it never reaches here.
    if (!m_layout.avecMatricule() || !row.nom.isEmpty())
        return std::nullopt;
    return warning(where(row) + QStringLiteral(", colonne B, nom de l'élève de matricule ") + row.matricule
                   + QStringLiteral(" manquant"));
}

std::optional<StudentImportFinding> StudentImportCheck::checkMatricule(const StudentImportRow& row,
                                                                       Matricules& matricules) const
{
    if (!m_layout.avecMatricule())
        return std::nullopt;
    const QString key = matriculeKey(row.matricule);
    const QString start = where(row) + QStringLiteral(", colonne A, matricule ") + row.matricule;
    if (const auto earlier = matricules.rows.constFind(key); earlier != matricules.rows.cend())
        return warning(start + QStringLiteral(" déjà donné à la Ligne ") + QString::number(*earlier)
                       + QStringLiteral(" : deux élèves ne peuvent pas avoir le même matricule."));
    // The row is recorded before the stored checks, so its line is known even if a later row
    // repeats the matricule.
    matricules.rows.insert(key, row.ligne);
    // Persons are checked before photos: a matricule held by both is reported as a person's.
    if (matricules.persons.contains(key))
        return warning(start + QStringLiteral(" : il appartient déjà à une personne enregistrée dans cette année scolaire."));
    if (matricules.photos.contains(key))
        return warning(start + QStringLiteral(" : une photo est déjà enregistrée sous ce matricule, sans élève ; "
                                              "l'élève ne peut pas être importé sous ce matricule."));
    return std::nullopt;
}

QString StudentImportCheck::dateMessage(const StudentImportRow& row) const
{
    // The column named differs by layout: E with matricules, D without.
    if (m_layout.avecMatricule())
        return where(row) + QStringLiteral(",colonne E, date de naissance de l'élève de matricule ")
               + row.matricule + QStringLiteral(" incorrecte.");
    return where(row) + QStringLiteral(", colonne D, date de naissance de l'élève ") + row.nom
           + QStringLiteral(" incorrecte.");
}

QString StudentImportCheck::emptyCellNote(const StudentImportRow& row)
{
    // The default date is no date the user typed: without this, the message
    // names an age that no cell of the workbook shows.
    if (!row.dateNaissance.isEmpty())
        return {};
    return crlf + QStringLiteral("La cellule est vide : elle prend la date par défaut ") + DateParDefaut
           + QStringLiteral(", hors des limites d'âge de l'établissement (Age Min, Age Max des Paramètres "
                            "globaux de l'établissement). Saisissez la date de naissance.");
}

std::optional<StudentImportFinding> StudentImportCheck::checkDate(const StudentImportRow& row) const
{
    const QString text = DateText(row);
    try {
        int day = 0, month = 0, year = 0;
        // With the matricule the text is converted before its shape is
        // checked, without it after: an impossible day is a conversion error
        // in the first layout and an incorrect date in the second.
        QDate date;
        if (m_layout.avecMatricule())
            date = ConvertDate(text);
        // With matricules a text such as "31/02/2005" has already raised in ConvertDate, so only
        // texts that convert reach this shape check.
        if (!ParseDateDDMMYYYY(text, day, month, year))
            return warning(dateMessage(row));
        if (!m_layout.avecMatricule())
            date = ConvertDate(text);
        QString age;
        // When the age is refused, the text CheckStudentAge leaves in `age` follows the date
        // message, then the note about an empty cell.
        if (!CheckStudentAge(age, date))
            return warning(dateMessage(row) + crlf + age + emptyCellNote(row));
    } catch (const AppError& error) {
        return StudentImportFinding{MessageKind::Error,
                                    QStringLiteral("Une erreur est survenue. Opération annulée.") + crlf
                                        + dateMessage(row) + crlf + error.message()};
    }
    return std::nullopt;
}

std::optional<StudentImportFinding> StudentImportCheck::checkSex(const StudentImportRow& row) const
{
    // An empty sex cell passes, as does either letter in either case.
    if (isOneOf(row.sexe, QLatin1Char('m'), QLatin1Char('f')))
        return std::nullopt;
    // The sex column is D with matricules and C without.
    const QString who = m_layout.avecMatricule()
                            ? QStringLiteral(", colonne D, sexe de l'élève de matricule ") + row.matricule
                            : QStringLiteral(",colonne C, sexe de l'élève ") + row.nom;
    return warning(where(row) + who + QStringLiteral(" incorrect") + crlf
                   + QStringLiteral("M pour masculin et F pour féminin"));
}

std::optional<StudentImportFinding> StudentImportCheck::checkRepeating(const StudentImportRow& row) const
{
    // An empty cell passes like "N"; only "O" or "N", in either case, are accepted besides it.
    if (isOneOf(row.redoublant, QLatin1Char('o'), QLatin1Char('n')))
        return std::nullopt;
    const QString what = m_layout.avecMatricule()
                             ? QStringLiteral(", colonne G, valeur incorrecte (Elève en redoublant ou pas)")
                             : QStringLiteral(", colonne F, valeur incorrecte (Elève redoublant ou pas)");
    // The column named is G with matricules and F without, as chosen above.
    return warning(where(row) + what + crlf + QStringLiteral("O pour OUI et (N ou rien) pour NON"));
}
