#include "students/bulk/StudentImportCheck.h"

#include "data/CVFonctions.h"
#include "platform/sql/AppError.h"
#include "students/bulk/StudentImportLayout.h"
#include "students/bulk/StudentImportRow.h"

#include <QRegularExpression>

namespace {

const QString crlf = QStringLiteral("\r\n");

bool isOneOf(const QString& text, QLatin1Char first, QLatin1Char second)
{
    return text.isEmpty() || text.compare(QString(first), Qt::CaseInsensitive) == 0
           || text.compare(QString(second), Qt::CaseInsensitive) == 0;
}

StudentImportFinding warning(const QString& text)
{
    return {MessageKind::Warning, text};
}

} // namespace

StudentImportCheck::StudentImportCheck(const StudentImportLayout& layout, const QString& codeClasse)
    : m_layout(layout), m_classe(codeClasse)
{
}

QDate StudentImportCheck::ConvertDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{1,4})$"));
    const QRegularExpressionMatch match = shape.match(text);
    QDate date;
    if (match.hasMatch()) {
        int year = match.captured(3).toInt();
        // A two-digit year, as the workstation reads it, falls within a
        // century around today.
        if (match.captured(3).size() <= 2)
            year += year < 50 ? 2000 : 1900;
        date = QDate(year, match.captured(2).toInt(), match.captured(1).toInt());
    }
    if (!date.isValid())
        throw AppError(QStringLiteral("'") + text + QStringLiteral("' n'est pas une date correcte"));
    return date;
}

QString StudentImportCheck::DateText(const StudentImportRow& row)
{
    return row.dateNaissance.isEmpty() ? DateParDefaut : row.dateNaissance;
}

std::optional<StudentImportFinding> StudentImportCheck::firstFinding(const QList<StudentImportRow>& rows) const
{
    for (const StudentImportRow& row : rows) {
        if (auto finding = checkRow(row))
            return finding;
    }
    return std::nullopt;
}

std::optional<StudentImportFinding> StudentImportCheck::checkRow(const StudentImportRow& row) const
{
    if (auto finding = checkName(row))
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

QString StudentImportCheck::dateMessage(const StudentImportRow& row) const
{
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
        if (!ParseDateDDMMYYYY(text, day, month, year))
            return warning(dateMessage(row));
        if (!m_layout.avecMatricule())
            date = ConvertDate(text);
        QString age;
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
    if (isOneOf(row.sexe, QLatin1Char('m'), QLatin1Char('f')))
        return std::nullopt;
    const QString who = m_layout.avecMatricule()
                            ? QStringLiteral(", colonne D, sexe de l'élève de matricule ") + row.matricule
                            : QStringLiteral(",colonne C, sexe de l'élève ") + row.nom;
    return warning(where(row) + who + QStringLiteral(" incorrect") + crlf
                   + QStringLiteral("M pour masculin et F pour féminin"));
}

std::optional<StudentImportFinding> StudentImportCheck::checkRepeating(const StudentImportRow& row) const
{
    if (isOneOf(row.redoublant, QLatin1Char('o'), QLatin1Char('n')))
        return std::nullopt;
    const QString what = m_layout.avecMatricule()
                             ? QStringLiteral(", colonne G, valeur incorrecte (Elève en redoublant ou pas)")
                             : QStringLiteral(", colonne F, valeur incorrecte (Elève redoublant ou pas)");
    return warning(where(row) + what + crlf + QStringLiteral("O pour OUI et (N ou rien) pour NON"));
}
