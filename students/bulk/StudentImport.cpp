#include "students/bulk/StudentImport.h"

#include "data/SchoolRecord.h"
#include "data/KVDataModuleU.h"
#include "data/LostReplyOutcome.h"
#include "data/text/NameRules.h"
#include "data/entities/MatriculeBatch.h"
#include "data/writes/DuplicateKey.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/text/FewNamed.h"
#include "data/TableStatistics.h"
#include "platform/sql/AppError.h"
#include "platform/workbook/WorkbookMessage.h"
#include "platform/workbook/WorkbookReader.h"
#include "students/record/ElevesHomonymes.h"
#include "students/record/StudentDetails.h"
#include "students/record/StudentEnrolmentRows.h"
#include "fees/accounts/UnitFraisEleve.h"

#include <utility>

namespace {

// Rows written together: a few statements per this many students instead of
// a few per student, while the progress still moves.
constexpr int rowsPerWrite = 250;
// The rows named at the end of the summary, the others counted: a message
// box stays readable for a whole class without dates.
constexpr int rowsNamed = 30;
// The sheets named when a workbook has several, the others counted: a
// workbook of thousands of sheets still makes a message that fits a screen.
constexpr int sheetsNamed = 5;

// The students' matricules and names as the rows give them.
// The names and first names the rows store, as read, and their matricules.
QStringList typedNames(const QList<const StudentImportRow*>& rows)
{
    QStringList names;
    for (const StudentImportRow* row : rows)
        names += {row->nom, row->prenom};
    return names;
}

// "« A », « B » et 12 autres": the first sheets named (each cut as the
// reader's messages show a name), the others counted.
QString sheetsText(const WorkbookSheetList& sheets)
{
    QString text = QStringLiteral("« ") + sheets.firstNames.join(QStringLiteral(" », « ")) + QStringLiteral(" »");
    if (sheets.count > sheets.firstNames.size())
        text += QStringLiteral(" et %1 autres").arg(sheets.count - sheets.firstNames.size());
    return text;
}

QStringList typedMatricules(const QList<const StudentImportRow*>& rows)
{
    QStringList matricules;
    for (const StudentImportRow* row : rows)
        matricules += row->matricule;
    return matricules;
}

// The rows that took the default birth date, which no cell of the workbook
// shows: the user learns which students to correct.
QString defaultDateRows(const QStringList& rows)
{
    if (rows.isEmpty())
        return {};
    return QStringLiteral("\r\nDate de naissance vide, enregistrée au ") + StudentImportCheck::DateParDefaut
           + QStringLiteral(" : ") + FewNamed(rows, rowsNamed).join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace

StudentImport::StudentImport(StudentImportRequest request)
    : m_request(std::move(request)),
      m_layout(m_request.avecMatricule ? StudentImportLayout::WithMatricule()
                                       : StudentImportLayout::WithoutMatricule())
{
}

std::optional<StudentImportFinding> StudentImport::Load()
{
    m_rows.clear();
    // Only the count of sheets is checked, never a sheet's name: the message
    // says no more than that. The sheets are counted before any cell is read.
    const WorkbookSheetList sheets = WorkbookReader::Sheets(m_request.fichier, sheetsNamed);
    if (sheets.count > 1)
        return StudentImportFinding{m_request.avecMatricule ? MessageKind::Warning : MessageKind::Error,
                                    QStringLiteral("Le classeur ") + WorkbookMessage::FileName(m_request.fichier)
                                        + QStringLiteral(" doit avoir une seule feuille ; il en a %1 : ")
                                              .arg(sheets.count)
                                        + sheetsText(sheets) + QStringLiteral(".")};
    const WorkbookReader workbook = WorkbookReader::Open(m_request.fichier);
    m_rows = m_layout.readRows(workbook);
    m_filledBelow = m_layout.firstFilledRowFrom(workbook, listEnd());
    return std::nullopt;
}

std::optional<QString> StudentImport::RowsLeftOut() const
{
    if (m_filledBelow == 0)
        return std::nullopt;
    return QStringLiteral("Classe de %1 : la liste s'arrête à la Ligne %2, dont la colonne A est vide, mais la "
                          "Ligne %3 contient des données, qui ne seront pas importées.\r\nImporter quand même les "
                          "%4 élève(s) des lignes au-dessus ?\r\nRépondez Non pour supprimer les lignes vides ou "
                          "compléter la colonne A, puis importer toute la liste.")
        .arg(m_request.codeClasse)
        .arg(listEnd())
        .arg(m_filledBelow)
        .arg(m_rows.size());
}

std::optional<StudentImportFinding> StudentImport::Validate() const
{
    return StudentImportCheck(m_layout, m_request.codeClasse).firstFinding(m_rows);
}

StudentImportCount StudentImport::Write(const DuplicateQuestion& ask, const Progress& progress, const QString& mark)
{
    const QString workMark = mark.isEmpty() ? LostReplyOutcome::NewMark() : mark;
    StudentImportCount count;
    // A second try of a list stored before: nobody is asked about, or
    // written, again.
    if (const std::optional<MarkedSaveOutcome> before = FindSavedBefore(workMark)) {
        count.how = before->how;
        count.importes = before->key.toInt();
        return count;
    }
    QStringList names;
    for (const StudentImportRow& row : std::as_const(m_rows))
        names.append(ElevesHomonymes::Cle(row.nom, row.prenom));
    // The namesakes on file before the questions: any other found under the
    // names' locks was stored since, and nobody was asked about him.
    const QSet<QString> namesakesAsked =
        m_request.ignorerDoublons ? QSet<QString>() : ElevesHomonymes::Matricules(names);
    const QList<const StudentImportRow*> accepted = acceptedRows(ask, count);
    QStringList written;
    for (const StudentImportRow* row : accepted)
        written.append(ElevesHomonymes::Cle(row->nom, row->prenom));
    try {
        const MarkedSaveOutcome outcome =
            SaveCall(Write::StudentImport, m_request.login)
                .OfWork(workMark, QStringLiteral("Avant de l'importer à nouveau, vérifiez la liste de la classe "
                                                 "dans Scolarité > Elève > Consulter."))
                .Run([&](GuardedWrite& door) {
            // The user's account and right as stored now, and the class chosen
            // on the form, which may have been deleted since. A list cannot
            // ask in its middle: a namesake saved meanwhile at another desk
            // refuses it, naming him.
            door.Coded(typedMatricules(accepted))
                .PersonNamed(typedNames(accepted))
                .NamingLocked(SchoolRecord::Class(m_request.codeClasse))
                .GivingStudentNames(written,
                                    [&] {
                                        if (!m_request.ignorerDoublons)
                                            ElevesHomonymes::RefuserEnregistresEntreTemps(written, namesakesAsked);
                                    })
                .Enter();
            // The class's head count follows each row written (year database triggers).
            writeRows(accepted, count, progress);
            ParametrageDesFraisParEleve(count.matricules, m_request.codeClasse);
            return QString::number(count.importes);
        });
        count.how = outcome.how;
    } catch (...) {
        KVDataModule->CloseAllDataSet();
        throw;
    }
    // Hundreds of rows at once: the next lists need fresh statistics.
    AnalyzeYearTables({QStringLiteral("personne"), QStringLiteral("photos"), QStringLiteral("eleve"),
                       QStringLiteral("tranche_eleve"), QStringLiteral("solde_eleve_frais")});
    return count;
}

QList<const StudentImportRow*> StudentImport::acceptedRows(const DuplicateQuestion& ask,
                                                           StudentImportCount& count) const
{
    QList<const StudentImportRow*> accepted;
    QStringList acceptedNames;
    for (const StudentImportRow& row : m_rows) {
        if (!acceptRow(row, acceptedNames, ask)) {
            ++count.ignores;
            continue;
        }
        accepted.append(&row);
        if (!m_request.ignorerDoublons)
            acceptedNames.append(ElevesHomonymes::Cle(row.nom, row.prenom));
    }
    return accepted;
}

void StudentImport::writeRows(const QList<const StudentImportRow*>& rows, StudentImportCount& count,
                              const Progress& progress)
{
    const int total = int(rows.size());
    // One class, one format: it is looked up once for the whole list, and
    // its matricules are then taken for many rows at a time.
    std::optional<MatriculeBatch> matricules;
    if (!m_request.avecMatricule)
        matricules.emplace(TCParamMatricule::ForClasse(m_request.codeClasse, m_request.annee));
    QList<const StudentImportRow*> accepted;
    for (int done = 0; done < total; ++done) {
        if (progress && !progress(done, total))
            throw StudentImportCancelled();
        accepted.append(rows.at(done));
        if (accepted.size() == rowsPerWrite)
            writeAccepted(accepted, matricules, count);
    }
    writeAccepted(accepted, matricules, count);
    if (progress && !progress(total, total))
        throw StudentImportCancelled();
}

void StudentImport::writeAccepted(QList<const StudentImportRow*>& accepted, std::optional<MatriculeBatch>& matricules,
                                  StudentImportCount& count) const
{
    if (accepted.isEmpty())
        return;
    // Matricules are drawn only for rows written, inside the transaction:
    // the generator then sees those written before them.
    const QStringList drawn = matricules ? matricules->Take(int(accepted.size())) : QStringList();
    QList<StudentDetails> students;
    students.reserve(accepted.size());
    for (int i = 0; i < accepted.size(); ++i) {
        const StudentImportRow& row = *accepted.at(i);
        students.append(details(row, matricules ? drawn.at(i) : row.matricule));
    }
    try {
        InsertStudentRows(students, m_request.login);
    } catch (const AppError& error) {
        if (!IsDuplicateKey(error))
            throw;
        refuseTakenMeanwhile(accepted, students);
        throw;
    }
    for (const StudentDetails& student : std::as_const(students))
        count.matricules.append(student.Matricule);
    for (const StudentImportRow* row : std::as_const(accepted)) {
        if (row->dateNaissance.isEmpty())
            count.dateParDefaut.append(QStringLiteral("ligne %1 (%2)").arg(row->ligne).arg(row->nomComplet().trimmed()));
    }
    count.importes += int(accepted.size());
    accepted.clear();
}

void StudentImport::refuseTakenMeanwhile(const QList<const StudentImportRow*>& accepted,
                                         const QList<StudentDetails>& students) const
{
    QStringList written;
    for (const StudentDetails& student : students)
        written.append(student.Matricule);
    const QStringList taken = StudentImportCheck::TakenMeanwhile(written);
    if (taken.isEmpty())
        return;
    const int i = int(written.indexOf(taken.first()));
    const StudentImportRow& row = *accepted.at(i);
    const QString where = QStringLiteral("Classe de %1, Ligne %2").arg(m_request.codeClasse).arg(row.ligne);
    const QString nothing = QStringLiteral(" : aucun élève n'a été enregistré.");
    if (m_request.avecMatricule)
        throw AppError(where + QStringLiteral(", colonne A, matricule ") + taken.first()
                       + QStringLiteral(" : un autre poste vient d'enregistrer une personne sous ce matricule")
                       + nothing);
    throw AppError(where + QStringLiteral(" (") + row.nomComplet().trimmed() + QStringLiteral(") : le matricule ")
                   + taken.first() + QStringLiteral(" donné à cet élève vient d'être pris par un autre poste")
                   + nothing + QStringLiteral(" Importez à nouveau la liste : d'autres matricules seront donnés."));
}

bool StudentImport::acceptRow(const StudentImportRow& row, const QStringList& acceptedNames,
                              const DuplicateQuestion& ask) const
{
    if (m_request.ignorerDoublons
        || (!ElevesHomonymes::Existe(row.nom, row.prenom)
            && !acceptedNames.contains(ElevesHomonymes::Cle(row.nom, row.prenom))))
        return true;
    return ask(QStringLiteral("L'élève ayant pour nom et prénom ") + row.nomComplet()
               + QStringLiteral(" existe déjà, voulez-vous quand-même ajouter?"));
}

StudentDetails StudentImport::details(const StudentImportRow& row, const QString& matricule) const
{
    StudentDetails eleve;
    eleve.Matricule = matricule;
    eleve.Nom = row.nom;
    eleve.Prenom = row.prenom;
    eleve.Nationalite = row.nationalite.isEmpty() ? m_layout.nationaliteParDefaut() : row.nationalite;
    eleve.Telephone = row.telephone;
    eleve.Adresse = row.adresse;
    // Every other form reads the sex as "M" or "F": a lower-case letter
    // typed in the workbook must not make a boy a girl.
    eleve.Sexe = row.sexe.toUpper();
    eleve.Pere = row.pere;
    eleve.Mere = row.mere;
    eleve.Tuteur = row.tuteur;
    // The date validated is the date stored, the default included.
    eleve.DateNaissance = StudentImportCheck::ConvertDate(StudentImportCheck::DateText(row));
    eleve.LieuNaissance = row.lieuNaissance;
    eleve.Classe = m_request.codeClasse;
    eleve.Redoublant = row.redoublant.compare(QStringLiteral("o"), Qt::CaseInsensitive) == 0;
    return eleve;
}

QString StudentImport::Summary(const StudentImportCount& count)
{
    return QStringLiteral("Total: ") + QString::number(count.importes + count.ignores)
           + QStringLiteral("\r\nImportés: ") + QString::number(count.importes) + QStringLiteral("\r\nIgnoré: ")
           + QString::number(count.ignores) + defaultDateRows(count.dateParDefaut);
}

QString StudentImport::Importee(const StudentImportCount& count)
{
    // Stored by an earlier try, only the rows written are known.
    if (count.how == MarkedSaveOutcome::How::SavedBefore)
        return QStringLiteral("la liste a bien été importée (%1 élève(s) enregistré(s)).").arg(count.importes);
    return QStringLiteral("la liste a bien été importée.\r\n") + Summary(count);
}
