/*
 * Reads and writes students' exam candidacies in the eleve_examen table, and builds the texts
 * shown and journalled for them. Two row sets are read, each with the same leading columns and the
 * same name, first name and matricule order, and FromRow turns each row into a TCEleveExamen.
 * listSelection gives a level's students who hold this candidacy or none at all;
 * candidatesSelection gives only the candidates of an exam and series. Each set is read whole,
 * read a piece at a time through ListPieces, or counted by wrapping it in SELECT COUNT(*). Writes
 * go through SaveCall with a GuardedWrite that is entered before the statement and its journal row
 * run. The code tables pair each stored code with the label at the same index.
 */
#include "students/exams/CandidaturesExamen.h"

#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/writes/SchoolLink.h"
#include "data/RecordLock.h"
#include "data/SchoolRecord.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/EntitySupport.h"
#include "platform/sql/SqlRunner.h"
#include "platform/sql/TickedKeys.h"
#include "students/record/StudentFormParts.h"

namespace {

// The leading columns shared by both selections. The text ends with a comma and a line break, so
// each selection appends its candidacy columns directly after it.
const QString candidateColumns = QStringLiteral(
    "SELECT P.mat, P.nom, P.pnom, E.dnais, E.lnais, E.en_regle, E.sexe, E.redoublant,\r\n");

// Every statement here runs on the connection KVDataModule->Year() returns, with values bound in
// order to the ? placeholders.
SqlResult run(const QString& sql, const QVariantList& values = {})
{
    return KVDataModule->Year().run(sql, values);
}

// Builds one candidacy per result row, in the row order the statement returned.
QList<CandidaturesExamen::Candidature> candidacies(const SqlResult& rows, const std::shared_ptr<TCExamen>& examen,
                                                    const std::shared_ptr<TCSerie>& serie)
{
    QList<CandidaturesExamen::Candidature> list;
    for (int row = 0; row < rows.size(); ++row)
        list.append(CandidaturesExamen::FromRow(rows, row, examen, serie));
    return list;
}

// By name and first name, then the matricule, which no two of them share.
const QList<SortKey> listOrder = {{QStringLiteral("P.nom"), QStringLiteral("nom")},
                                  {QStringLiteral("P.pnom"), QStringLiteral("pnom")},
                                  {QStringLiteral("P.mat"), QStringLiteral("mat")}};

// The students of the level (or class), active and filtered, each with his
// candidacy to the exam and series, or with none when he is candidate to
// nothing; a student holds one candidacy per exam, so one row each.
QString listSelection(const CandidaturesExamen::Filtre& filtre, const TCExamen& examen, const TCSerie& serie,
                      QVariantList& values)
{
    // The LEFT JOIN keeps a student without a candidacy to this exam and series; his EE columns
    // are NULL and COALESCE turns his id into 0. The WHERE then drops any student holding a
    // candidacy elsewhere: a student entered for another series, for example, appears in neither
    // this list nor its count. Students whose exclu is not '0', and those of other levels, never
    // appear.
    QString sql = candidateColumns
                  + QStringLiteral(
                      "COALESCE(EE.id, 0) AS id_eleve_examen, EE.num_examen, EE.num_serie, EE.eps, "
                      "EE.epreuve_facultative1, EE.epreuve_facultative2\r\n"
                      "FROM personne P INNER JOIN eleve E ON (E.mat = P.mat AND E.exclu = '0')\r\n"
                      "INNER JOIN classe C ON (C.code = E.idclasse AND C.niv = ?)\r\n"
                      "LEFT JOIN eleve_examen EE ON (EE.mat_eleve = E.mat AND EE.num_examen = ? AND "
                      "EE.num_serie = ?)\r\n"
                      "WHERE (EE.id IS NOT NULL OR NOT EXISTS (SELECT 1 FROM eleve_examen X WHERE X.mat_eleve = "
                      "E.mat))");
    // The three values bind in the order of the three placeholders above: level, exam id, series
    // number. Each filter appended below adds its own value after them.
    values << filtre.CodeNiveau << examen.GetId() << serie.GetNum();
    if (!filtre.CodeClasse.isEmpty()) {
        sql += QStringLiteral("\r\nAND E.idclasse = ?");
        values.append(filtre.CodeClasse);
    }
    if (filtre.EnRegleUniquement)
        sql += QStringLiteral("\r\nAND E.en_regle = '1'");
    // The "%" and "_" typed in the filter edits act as wildcards: the texts are bound as typed.
    if (!filtre.Matricule.trimmed().isEmpty()) {
        sql += QStringLiteral("\r\nAND P.mat LIKE ?");
        // The matricule is matched as a prefix: "12" matches both "123" and "1299".
        values.append(filtre.Matricule.trimmed() + QLatin1Char('%'));
    }
    if (!filtre.Nom.trimmed().isEmpty()) {
        // The name is compared as "nom pnom", trimmed and upper-cased, with a NULL first name read
        // as empty. The typed text may match anywhere inside it.
        sql += QStringLiteral("\r\nAND UPPER(TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))) LIKE ?");
        values.append(QLatin1Char('%') + filtre.Nom.trimmed() + QLatin1Char('%'));
    }
    return sql;
}

// The student, the exam and the series the form read may have been deleted
// at another workstation since, and so may the candidacy being rewritten.
RecordLock candidacy(int id)
{
    // Identifies the eleve_examen row by its id, for the guarded writes, for Lue and for the
    // fallback read in Enregistrer.
    return {QStringLiteral("eleve_examen"), QStringLiteral("id"), id,
            RecordLock::DeletedElsewhere(QStringLiteral("Cette candidature"), true)};
}

// Joins the five compared values with '|', each NULL read as empty. Lue builds the same five in
// the same order, so an unchanged row gives the same text: exam 3, series 2, Apte, first test D
// and no second test give "3|2|A|D|".
const QString candidacyColumn = QStringLiteral(
    "CONCAT_WS('|', IFNULL(num_examen, ''), IFNULL(num_serie, ''), IFNULL(eps, ''), "
    "IFNULL(epreuve_facultative1, ''), IFNULL(epreuve_facultative2, ''))");

// Formats the student as "matricule -- nom prénom", the form the questions and journal texts show.
QString studentText(const TCEleveExamen& c)
{
    return c.GetEleve()->GetMatricule() + QStringLiteral(" -- ") + c.GetEleve()->GetNom() + QLatin1Char(' ')
           + c.GetEleve()->GetPrenom();
}

} // namespace

bool CandidaturesExamen::EstBEPC(const TCExamen* examen)
{
    // A null exam is not BEPC; the name must match exactly, case included.
    return examen && examen->GetNom() == QLatin1String("BEPC");
}

const QStringList& CandidaturesExamen::LibellesEPS()
{
    static const QStringList labels = {QStringLiteral("Apte"), QStringLiteral("Inapte")};
    return labels;
}

const QStringList& CandidaturesExamen::LibellesEF1()
{
    static const QStringList labels = {QStringLiteral("Dessin"), QStringLiteral("Musique"), QStringLiteral("ESF"),
                                       QStringLiteral("Aucune")};
    return labels;
}

const QStringList& CandidaturesExamen::LibellesEF2()
{
    static const QStringList labels = {QStringLiteral("TP de Chimie"), QStringLiteral("TP de Physique"),
                                       QStringLiteral("TP de SVT"), QStringLiteral("Informatique"),
                                       QStringLiteral("Aucune")};
    return labels;
}

int CandidaturesExamen::EPSIndex(const QString& eps)
{
    // Only "I" reads as index 1; every other code, the empty one included, reads as 0.
    return eps == QLatin1String("I") ? 1 : 0;
}

int CandidaturesExamen::EF1Index(const QString& ef1, bool bepc)
{
    // The codes pair with LibellesEF1 by index. The BEPC list has no code at index 2, the ESF
    // label.
    const QStringList codes = bepc ? QStringList{QStringLiteral("DES"), QStringLiteral("MUS")}
                                   : QStringList{QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("E")};
    const int index = codes.indexOf(ef1);
    // A code not in the list, the empty one included, reads as index 3, "Aucune". So a BEPC
    // candidacy saved with ESF, which stores an empty code, reads back as 3.
    return index < 0 ? 3 : index;
}

int CandidaturesExamen::EF2Index(const QString& ef2)
{
    // Code i pairs with LibellesEF2 label i.
    const int index = QStringList{QStringLiteral("P"), QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("I")}
                          .indexOf(ef2);
    // An unknown or empty code reads as index 4, "Aucune".
    return index < 0 ? 4 : index;
}

QString CandidaturesExamen::CodeEPS(int index)
{
    // Every index but 1 stores "A".
    return index == 1 ? QStringLiteral("I") : QStringLiteral("A");
}

QString CandidaturesExamen::CodeEF1(int index, bool bepc)
{
    const QStringList codes = bepc ? QStringList{QStringLiteral("DES"), QStringLiteral("MUS")}
                                   : QStringList{QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("E")};
    // QStringList::value gives an empty string past the end. So index 3 stores an empty code, and
    // for the BEPC index 2 does as well.
    return codes.value(index);
}

QString CandidaturesExamen::CodeEF2(int index)
{
    // Index 4, "Aucune", lies past the four codes and so stores an empty string.
    return QStringList{QStringLiteral("P"), QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("I")}.value(index);
}

CandidaturesExamen::Candidature CandidaturesExamen::FromRow(const SqlResult& rows, int row,
                                                         const std::shared_ptr<TCExamen>& examen,
                                                         const std::shared_ptr<TCSerie>& serie)
{
    const auto text = [&](const char* column) { return rows.text(row, QLatin1String(column)); };
    // The exam and series are copied into new objects for each candidacy. No two candidacies share
    // them, and none shares them with the caller.
    auto eleve = std::make_shared<TCEleve>(text("mat"), text("nom"), text("pnom"), text("redoublant"),
                                           text("en_regle"), text("sexe"), text("lnais"),
                                           rows.value(row, QStringLiteral("dnais")).toDate());
    // id_eleve_examen is 0 for a listed student with no candidacy, which makes this a new
    // candidacy for Lue and Enregistrer.
    return std::make_shared<TCEleveExamen>(rows.value(row, QStringLiteral("id_eleve_examen")).toInt(), eleve,
                                           std::make_shared<TCExamen>(*examen), std::make_shared<TCSerie>(*serie),
                                           text("eps"), text("epreuve_facultative1"), text("epreuve_facultative2"));
}

QList<CandidaturesExamen::Candidature> CandidaturesExamen::Liste(const Filtre& filtre,
                                                                 const std::shared_ptr<TCExamen>& examen,
                                                                 const std::shared_ptr<TCSerie>& serie)
{
    // Without a level, an exam or a series, an empty list is returned and no query runs.
    if (!examen || !serie || filtre.CodeNiveau.isEmpty())
        return {};
    QVariantList values;
    const QString sql = listSelection(filtre, *examen, *serie, values) + QStringLiteral("\r\n")
                        + ListPieces::OrderBy(listOrder);
    return candidacies(run(sql, values), examen, serie);
}

ListPiece CandidaturesExamen::Suite(const Filtre& filtre, const std::shared_ptr<TCExamen>& examen,
                                    const std::shared_ptr<TCSerie>& serie, const SqlResult& lues, int limite)
{
    if (!examen || !serie || filtre.CodeNiveau.isEmpty())
        return {};
    // The lambda rebuilds the same selection Liste uses, and listOrder is passed along so the
    // pieces follow Liste's order. The lambda ignores its bool argument.
    const ListPieces pieces(
        KVDataModule->Year(),
        [&](QVariantList& values, bool) { return listSelection(filtre, *examen, *serie, values); }, listOrder);
    return pieces.After(lues, limite);
}

int CandidaturesExamen::NombreCandidats(const Filtre& filtre, const std::shared_ptr<TCExamen>& examen,
                                        const std::shared_ptr<TCSerie>& serie)
{
    if (!examen || !serie || filtre.CodeNiveau.isEmpty())
        return 0;
    QVariantList values;
    // Wrapping the whole selection keeps every filter, and the outer WHERE counts only rows
    // holding a candidacy. For example, 30 listed students of whom 12 are candidates give 12.
    const QString sql = QStringLiteral("SELECT COUNT(*) AS n FROM (") + listSelection(filtre, *examen, *serie, values)
                        + QStringLiteral(") L WHERE L.id_eleve_examen <> 0");
    return run(sql, values).value(QStringLiteral("n")).toInt();
}

namespace {

// The candidates of an exam and series, whatever their status.
QString candidatesSelection(const TCExamen& examen, const TCSerie& serie, bool enRegleUniquement,
                            QVariantList& values)
{
    // Binds the exam id and series number for the two placeholders of the INNER JOIN. Unlike
    // listSelection, this adds no level, class or exclu condition.
    values << examen.GetId() << serie.GetNum();
    // "WHERE 1 = 1" gives the statement a WHERE clause in either case, so CandidatsCoches can
    // append "AND ..." without checking.
    return candidateColumns
           + QStringLiteral("EE.id AS id_eleve_examen, EE.num_examen, EE.num_serie, EE.eps, EE.epreuve_facultative1, "
                            "EE.epreuve_facultative2\r\n"
                            "FROM personne P INNER JOIN eleve E ON E.mat = P.mat\r\n"
                            "INNER JOIN eleve_examen EE ON (EE.mat_eleve = E.mat AND EE.num_examen = ? AND "
                            "EE.num_serie = ?)\r\n")
           + (enRegleUniquement ? QStringLiteral("WHERE E.en_regle = '1'") : QStringLiteral("WHERE 1 = 1"));
}

} // namespace

QList<CandidaturesExamen::Candidature> CandidaturesExamen::Candidats(const std::shared_ptr<TCExamen>& examen,
                                                                     const std::shared_ptr<TCSerie>& serie,
                                                                     bool enRegleUniquement)
{
    if (!examen || !serie)
        return {};
    QVariantList values;
    const QString sql = candidatesSelection(*examen, *serie, enRegleUniquement, values) + QStringLiteral("\r\n")
                        + ListPieces::OrderBy(listOrder);
    return candidacies(run(sql, values), examen, serie);
}

ListPiece CandidaturesExamen::CandidatsSuite(const std::shared_ptr<TCExamen>& examen,
                                             const std::shared_ptr<TCSerie>& serie, bool enRegleUniquement,
                                             const SqlResult& lues, int limite)
{
    if (!examen || !serie)
        return {};
    const ListPieces pieces(
        KVDataModule->Year(),
        [&](QVariantList& values, bool) { return candidatesSelection(*examen, *serie, enRegleUniquement, values); },
        listOrder);
    return pieces.After(lues, limite);
}

int CandidaturesExamen::NombreCandidats(const std::shared_ptr<TCExamen>& examen,
                                        const std::shared_ptr<TCSerie>& serie, bool enRegleUniquement)
{
    if (!examen || !serie)
        return 0;
    QVariantList values;
    const QString sql = QStringLiteral("SELECT COUNT(*) AS n FROM (")
                        + candidatesSelection(*examen, *serie, enRegleUniquement, values) + QStringLiteral(") L");
    return run(sql, values).value(QStringLiteral("n")).toInt();
}

QList<CandidaturesExamen::Candidature> CandidaturesExamen::CandidatsCoches(const std::shared_ptr<TCExamen>& examen,
                                                                          const std::shared_ptr<TCSerie>& serie,
                                                                          bool enRegleUniquement,
                                                                          const TickedKeys& coches)
{
    // With nothing ticked, an empty list is returned and no query runs.
    if (!examen || !serie || coches.none())
        return {};
    QVariantList values;
    QString sql = candidatesSelection(*examen, *serie, enRegleUniquement, values);
    // An empty condition leaves the selection unfiltered, so every candidate of the exam and
    // series is returned.
    if (const QString ticked = coches.Condition(QStringLiteral("P.mat"), values); !ticked.isEmpty())
        sql += QStringLiteral("\r\nAND ") + ticked;
    return candidacies(run(sql + QStringLiteral("\r\n") + ListPieces::OrderBy(listOrder), values), examen, serie);
}

std::optional<RecordAsRead> CandidaturesExamen::Lue(const TCEleveExamen& c)
{
    // A new candidacy (id 0) has no stored row to compare against, so there is no reading.
    if (c.GetId() == 0)
        return std::nullopt;
    // Built in the same order and with the same separator as candidacyColumn, but from the
    // in-memory candidacy, so the check compares the row with what was shown.
    const QStringList shown{QString::number(c.GetExamen()->GetId()), QString::number(c.GetSerie()->GetNum()),
                            c.GetEPS(), c.GetEpreuveFacultative1(), c.GetEpreuveFacultative2()};
    return RecordAsRead::AsShown(candidacy(c.GetId()), {candidacyColumn},
                                 RecordAsRead::ChangedElsewhere(QStringLiteral("cette fiche de candidature")),
                                 {shown.join(QLatin1Char('|'))});
}

void CandidaturesExamen::Enregistrer(const QString& login, TCEleveExamen& c, const QString& libelle,
                                     const std::optional<RecordAsRead>& lue)
{
    // A test not chosen is an empty code, never NULL: the other programs compare with ''.
    const QVariantList values{c.GetEleve()->GetMatricule(), c.GetExamen()->GetId(), c.GetSerie()->GetNum(),
                              Entity::TextValue(c.GetEPS()), Entity::TextValue(c.GetEpreuveFacultative1()),
                              Entity::TextValue(c.GetEpreuveFacultative2())};
    // The new row's id is the card's only once committed: a card whose save
    // failed stays a new candidacy, and its next Valider inserts it again.
    int inserted = 0;
    SaveCall(Write::ExamCandidacy, login).Run([&](GuardedWrite& guard) {
        // The candidacy as the card showed it, then the student, the exam and
        // the series, which must still be offered by the exam.
        if (c.GetId() != 0)
            guard.Replacing(lue ? *lue : RecordAsRead::Read(candidacy(c.GetId()), {candidacyColumn}, QString()));
        // Every guard is declared before Enter is called, and Enter runs before either statement
        // below.
        guard.Naming(SchoolRecord::Student(c.GetEleve()->GetMatricule()))
            .Naming(SchoolRecord::Exam(c.GetExamen()->GetId()))
            .Naming(SchoolRecord::Series(c.GetSerie()->GetNum()))
            .Linked(SchoolLink::SeriesOfExam(c.GetExamen()->GetId(), c.GetSerie()->GetNum()))
            .Enter();
        if (c.GetId() == 0) {
            inserted = run(QStringLiteral("INSERT INTO eleve_examen(`mat_eleve`,`num_examen`,`num_serie`,`eps`,"
                                          "`epreuve_facultative1`,`epreuve_facultative2`)\r\nVALUES(?, ?, ?, ?, ?, ?)"),
                           values)
                           .lastInsertId.toInt();
        } else {
            // The update rewrites every column from values, the matricule included; the id is
            // bound last, for WHERE id = ?.
            run(QStringLiteral("UPDATE eleve_examen SET `mat_eleve` = ?, `num_examen` = ?, `num_serie` = ?,\r\n"
                               "`eps` = ?, `epreuve_facultative1` = ?, `epreuve_facultative2` = ?\r\nWHERE id = ?"),
                values + QVariantList{c.GetId()});
        }
        // The journal row is written inside the same Run as the candidacy statement.
        JournalWriter::UpdateJournal(login, libelle, QStringLiteral("Modification"),
                                     QStringLiteral("Gestion des eleves"));
    });
    // Reached only when Run returns normally, and only after an insert.
    if (inserted != 0)
        c.SetId(inserted);
}

void CandidaturesExamen::Retirer(const QString& login, const TCEleveExamen& c)
{
    SaveCall(Write::CandidacyWithdrawal, login).Run([&](GuardedWrite& guard) {
        // The candidacy as the list showed it: one withdrawn or changed at
        // another desk since is neither withdrawn nor journalled twice.
        if (const std::optional<RecordAsRead> shown = Lue(c))
            guard.Replacing(*shown);
        guard.Enter();
        run(QStringLiteral("DELETE FROM eleve_examen WHERE ID = ?"), {c.GetId()});
        JournalWriter::UpdateJournal(login, LibelleRetrait(c), QStringLiteral("Modification"),
                                     QStringLiteral("Gestion des eleves"));
    });
}

QString CandidaturesExamen::QuestionEnregistrement(const TCEleveExamen& c, const Choix& choix)
{
    const QString text = QStringLiteral("Confirmez-vous cette opération?\r\nFiche de candidature de l'élève ")
                         + studentText(c) + QStringLiteral(" au ") + c.GetExamen()->GetNom() + c.GetSerie()->GetNom()
                         + QStringLiteral("\r\nEPS :") + choix.EPS + QStringLiteral("\r\n");
    // For the BEPC, the second optional test is left out and the first is labelled without a
    // number.
    if (EstBEPC(c.GetExamen().get()))
        return text + QStringLiteral("Epreuve Facultative  : ") + choix.EF1;
    return text + QStringLiteral("Epreuve Facultative 1 : ") + choix.EF1 + QStringLiteral("\r\nEpreuve Facultative 2 : ")
           + choix.EF2;
}

QString CandidaturesExamen::LibelleEnregistrement(const TCEleveExamen& c, const Choix& choix)
{
    QString text = QStringLiteral("Edition de la fiche de candidature l'élève ") + studentText(c)
                   + QStringLiteral("\r\nA l'Examen ") + c.GetExamen()->GetNom() + QStringLiteral("\r\nSérie ")
                   + c.GetSerie()->GetNom() + QStringLiteral("\r\nEPS : ") + choix.EPS
                   + QStringLiteral("\r\nEpreuve Facultative 1 : ") + choix.EF1;
    // The journal always labels the first test "Epreuve Facultative 1" and adds the second test
    // only outside the BEPC.
    if (!EstBEPC(c.GetExamen().get()))
        text += QStringLiteral("\r\nEpreuve Facultative 2 : ") + choix.EF2;
    return text;
}

QString CandidaturesExamen::QuestionRetrait(const TCEleveExamen& c)
{
    return QStringLiteral("Confirmez-vous le retrait de l'élève ") + studentText(c)
           + QStringLiteral("\r\n De la liste des candidats au ") + c.GetExamen()->GetNom() + QStringLiteral(" Série ")
           + c.GetSerie()->GetNom() + QLatin1Char('?');
}

QString CandidaturesExamen::LibelleRetrait(const TCEleveExamen& c)
{
    return QStringLiteral("Retrait de l'élève ") + studentText(c)
           + QStringLiteral(" de la liste des candidats à l'examen ") + c.GetExamen()->GetNom()
           + QStringLiteral(" Série ") + c.GetSerie()->GetNom();
}

namespace {

// Minimum widths, as a "%-7s" format gives them: a longer text is not cut.
QString pad(const QString& text, int width)
{
    // pad("", 1) gives " ", so an empty code keeps its column, and pad("1234", 7) gives "1234   ".
    return text.leftJustified(width, QLatin1Char(' '));
}

} // namespace

QString CandidaturesExamen::TexteCandidat(const TCEleveExamen& c)
{
    const TCEleve& e = *c.GetEleve();
    // Three columns at least 7, 50 and 30 characters wide, separated by " - ", with the birth
    // shown as "Né(e) le <date> à <place>".
    return pad(e.GetMatricule(), 7) + QStringLiteral(" - ") + pad(e.GetNom() + QLatin1Char(' ') + e.GetPrenom(), 50)
           + QStringLiteral(" - ")
           + pad(QStringLiteral("Né(e) le ") + ShortDateText(e.GetDateNaissance()) + QStringLiteral(" à ")
                     + e.GetLieuNaissance(),
                 30);
}

QString CandidaturesExamen::TexteLigne(const TCEleveExamen& c)
{
    // Appends the EPS code and the two test codes, each at least one character wide, so a missing
    // code shows as a blank. A longer code such as the BEPC's "DES" widens the line.
    return TexteCandidat(c) + QStringLiteral(" - ") + pad(c.GetEPS(), 1) + QStringLiteral(" - ")
           + pad(c.GetEpreuveFacultative1(), 1) + QStringLiteral(" - ") + pad(c.GetEpreuveFacultative2(), 1);
}
