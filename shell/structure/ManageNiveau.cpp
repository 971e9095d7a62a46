/*
 * Serves the levels grid and the classes form's add-level dialog over the current year's niveau
 * table. Read helpers give the listing, the next order and previous name inside a section, and the
 * duplicate rules. Each write runs in a SaveCall whose GuardedWrite door names the level's section
 * and is entered before any SQL. Add, Modify and Delete also write a journal row under Domaine in
 * the same callback, while Insert writes none. Delete runs CheckDelete again with the section and
 * order as listed, so Listed must carry both.
 */
#include "shell/structure/ManageNiveau.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "data/ListOrder.h"
#include "data/RecordLock.h"
#include "data/writes/RecordReferences.h"
#include "data/SchoolRecord.h"
#include "data/entities/UniteCParamMatricule.h"
#include "platform/sql/SqlRunner.h"

// This whitelist is handed to SqlSortColumn, so a title click can only sort by one of these
// columns.
const QStringList ManageNiveau::SortColumns = {QStringLiteral("code"), QStringLiteral("nom")};

namespace {

const QString none = QStringLiteral("Aucun");

QString startsWith(const QString& text)
{
    // Trims the text, escapes the LIKE wildcards typed, and appends % for a prefix match, so " 6e"
    // becomes "6e%".
    return EscapeLikePattern(text.trimmed()) + QLatin1Char('%');
}

QString orderLine(const QString& trich, const QString& trisens)
{
    if (trich.isEmpty())
        return QStringLiteral("ORDER BY N.ordre ASC");
    const QString column = SqlSortColumn(trich, ManageNiveau::SortColumns);
    // Ties are broken by order, and for a name sort also by code, so equal values still come in a
    // fixed order. A name sort gives "ORDER BY nom <direction>, N.ordre ASC, N.code ASC".
    const QString head = QStringLiteral("ORDER BY %1 %2").arg(column, SqlSortDirection(trisens));
    if (column == QLatin1String("nom"))
        return head + QStringLiteral(", N.ordre ASC, N.code ASC");
    return head + QStringLiteral(", N.ordre ASC");
}

// The section's level of the highest order; no row when it has none.
SqlResult highestInSection(int idSection)
{
    return KVDataModule->Year().run(
        QStringLiteral("SELECT code, nom, ordre FROM niveau WHERE id_section = :id_section "
                       "ORDER BY ordre DESC LIMIT 1"),
        QVariantMap{{QStringLiteral("id_section"), idSection}});
}

SqlResult allLevels()
{
    // Every level is read whole because the duplicate rules compare in code through AnySameName
    // and TakenByAnother, not in SQL.
    return KVDataModule->Year().run(QStringLiteral("SELECT code, nom, ordre, id_section FROM niveau"));
}

} // namespace

ManageNiveau::ManageNiveau(QString login) : m_login(std::move(login)) {}

SqlResult ManageNiveau::List(const QString& codeStart, const QString& nomStart,
                             const QString& trich, const QString& trisens) const
{
    // The two ? are bound in order, code pattern first, then name pattern.
    return KVDataModule->Year().run(
        QStringLiteral("SELECT N.code, N.nom, N.ordre, S.id AS id_section, S.libelle AS libelle_section\n"
                       "FROM niveau N INNER JOIN Section S ON S.id = N.id_section\n"
                       "WHERE UPPER(N.code) LIKE ?\n"
                       "AND UPPER(N.nom) LIKE ?\n")
            + orderLine(trich, trisens),
        {startsWith(codeStart), startsWith(nomStart)});
}

ManageNiveau::NextLevel ManageNiveau::nextAfter(const SqlResult& highest) const
{
    // With levels present, the highest one becomes the previous level. A highest order 3 named
    // "Troisième" gives {"Troisième", 4}.
    if (highest.isEmpty())
        return {none, 1};
    return {highest.text("nom"), highest.value("ordre").toInt() + 1};
}

ManageNiveau::NextLevel ManageNiveau::NextInSection(int idSection) const
{
    return nextAfter(highestInSection(idSection));
}

ManageNiveau::NextLevel ManageNiveau::NextOverall() const
{
    // This is the same rule over every section. When levels of several sections share the highest
    // order, LIMIT 1 returns one of them in no set order.
    return nextAfter(KVDataModule->Year().run(
        QStringLiteral("SELECT code, nom, ordre FROM niveau ORDER BY ordre DESC LIMIT 1")));
}

QString ManageNiveau::PreviousOf(int ordre, int idSection) const
{
    if (ordre == 1)
        return none;
    // Looks only in the given section, so order 3 reads the level of order 2 there.
    const SqlResult rows = KVDataModule->Year().run(
        QStringLiteral("SELECT nom FROM niveau where ordre = :ordre AND id_section = :id_section"),
        QVariantMap{{QStringLiteral("ordre"), ordre - 1}, {QStringLiteral("id_section"), idSection}});
    return rows.isEmpty() ? QStringLiteral("Non renseigné") : rows.text("nom");
}

bool ManageNiveau::NameOrCodeTaken(const QString& code, const QString& nom) const
{
    const SqlResult levels = allLevels();
    // Names and codes are gathered apart so each is compared only with its own kind. No row is
    // excluded, since the new level does not exist yet.
    QStringList names;
    QStringList codes;
    for (int row = 0; row < levels.size(); ++row) {
        names << levels.text(row, "nom");
        codes << levels.text(row, "code");
    }
    return AnySameName(names, nom) || AnySameName(codes, code);
}

bool ManageNiveau::NameTakenByOther(const QString& code, const QString& nom) const
{
    // Rows carrying the same code are the level itself and are left out, so a level may keep its
    // own name.
    return TakenByAnother(allLevels(), QStringLiteral("code"), code, QStringLiteral("nom"), nom);
}

void ManageNiveau::insertRow(const QString& code, const QString& nom, int ordre, int idSection)
{
    KVDataModule->Year().run(
        QStringLiteral("INSERT INTO niveau (code, nom, ordre, id_section) "
                       "VALUES(:code, :nom, :ordre, :id_section)"),
        QVariantMap{{QStringLiteral("code"), code},
                    {QStringLiteral("nom"), nom},
                    {QStringLiteral("ordre"), ordre},
                    {QStringLiteral("id_section"), idSection}});
}

void ManageNiveau::Insert(const QString& code, const QString& nom, int ordre, int idSection) const
{
    SaveCall(Write::LevelAddedFromClasses, m_login).Run([&](GuardedWrite& door) {
        // The section first: whoever deletes it now waits until we end, and
        // one deleted before refuses the level.
        door.Coded({code}).Named({nom})
            .Naming(SchoolRecord::Section(idSection))
            .Unique(QStringLiteral("code"), code)
            .Unique(QStringLiteral("nom"), nom)
            .Enter();
        insertRow(code, nom, ordre, idSection);
    });
}

void ManageNiveau::Add(const QString& code, const QString& nom, int ordre, int idSection) const
{
    SaveCall(Write::LevelCreation, m_login).Run([&](GuardedWrite& door) {
        door.Coded({code})
            .Named({nom})
            .Naming(SchoolRecord::Section(idSection))
            .Unique(QStringLiteral("code"), code)
            .Unique(QStringLiteral("nom"), nom)
            .Enter();
        // The journal row follows the insert in the same callback. For example, code "6E", name
        // "Sixième", order 1 gives "Ajout du niveau d'étude: 6E--Sixième-- Ordre : 1".
        insertRow(code, nom, ordre, idSection);
        JournalWriter::UpdateJournal(m_login,
                                     QStringLiteral("Ajout du niveau d'étude: ") + code
                                         + QStringLiteral("--") + nom
                                         + QStringLiteral("-- Ordre : ") + QString::number(ordre),
                                     QStringLiteral("Ajout"), Domaine);
    });
}

RecordAsRead ManageNiveau::Read(const QString& code)
{
    return RecordAsRead::Read(SchoolRecord::Level(code), {QStringLiteral("nom"), QStringLiteral("id_section")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("ce niveau")));
}

void ManageNiveau::Modify(const RecordAsRead& niveau, const QString& nom, int idSection) const
{
    // The code is the record's key, and the update matches on it. A level's code and order never
    // change here, only its name and section.
    const QString code = niveau.key().toString();
    SaveCall(Write::LevelEdit, m_login).Run([&](GuardedWrite& door) {
        // The door names the new section, as Add does, and Unique excludes this code so the level
        // keeps its own name.
        door.Named({nom})
            .Replacing(niveau)
            .Naming(SchoolRecord::Section(idSection))
            .Unique(QStringLiteral("nom"), nom, code)
            .Enter();
        KVDataModule->Year().run(
            QStringLiteral("UPDATE niveau SET nom = :nom, id_section = :id_section\n"
                           "WHERE code = :code"),
            QVariantMap{{QStringLiteral("nom"), nom},
                        {QStringLiteral("id_section"), idSection},
                        {QStringLiteral("code"), code}});
        JournalWriter::UpdateJournal(m_login,
                                     QStringLiteral("Modification du niveau d'étude: ") + code
                                         + QStringLiteral("--") + nom,
                                     QStringLiteral("Modification"), Domaine);
    });
}

ManageNiveau::DeleteRefusal ManageNiveau::CheckDelete(const QString& code, int idSection,
                                                      int ordre) const
{
    // Only the highest level of its section may go, so no gap opens below a remaining level. With
    // orders 1 to 3, deleting order 2 is refused, while a section with no level passes this rule.
    const SqlResult highest = highestInSection(idSection);
    if (!highest.isEmpty() && highest.value("ordre").toInt() != ordre)
        return DeleteRefusal::NotHighestOfSection;
    const SqlResult classes = KVDataModule->Year().run(
        QStringLiteral("SELECT code FROM classe  WHERE niv = :niv"),
        QVariantMap{{QStringLiteral("niv"), code}});
    if (!classes.isEmpty())
        return DeleteRefusal::UsedByClasses;
    // Any other row naming the level keeps it: a fee link left behind would
    // attach the fee to a level created later under the same code.
    return NamedRefusal(code).isEmpty() ? DeleteRefusal::None : DeleteRefusal::StillNamed;
}

QString ManageNiveau::NamedRefusal(const QString& code)
{
    return RecordReferences::StillNamed(QStringLiteral("niveau"), code, QStringLiteral("ce niveau"));
}

RecordAsRead ManageNiveau::Listed(const SqlRow& row)
{
    // The record is keyed by code. Order and section travel with it because Delete reads them back
    // for CheckDelete.
    return RecordAsRead::Listed(SchoolRecord::Level(row.value(QStringLiteral("code")).toString()),
                                {QStringLiteral("nom"), QStringLiteral("ordre"), QStringLiteral("id_section")},
                                QStringLiteral("ce niveau"), row);
}

ManageNiveau::DeleteRefusal ManageNiveau::Delete(const RecordAsRead& listed) const
{
    const QString code = listed.key().toString();
    // The check uses the section and order as listed, not as reread now, and DeleteUnlessRefused
    // decides when it runs.
    const auto check = [&] {
        return CheckDelete(code, listed.value(QStringLiteral("id_section")).toInt(),
                           listed.value(QStringLiteral("ordre")).toInt());
    };
    return SaveCall(Write::LevelDeletion, m_login)
        .DeleteUnlessRefused<DeleteRefusal>(listed, check, [&] {
        // The level row goes first, then the matricule format of its code, then the journal row,
        // all in one callback.
        KVDataModule->Year().run(QStringLiteral("DELETE FROM niveau WHERE code = :code"),
                                 QVariantMap{{QStringLiteral("code"), code}});
        TCParamMatricule::DeleteOfScope(TCParamMatricule::LevelScope, code);
        JournalWriter::UpdateJournal(m_login, QStringLiteral("Suppression du niveau d'étude: ") + code,
                                     QStringLiteral("Suppression"), Domaine);
    });
}
