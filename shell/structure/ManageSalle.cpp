/*
 * Backs the rooms form over the current year's salle table. List and NameTaken feed the grid and
 * dialog, while Add, Modify and Delete each run inside a SaveCall whose GuardedWrite door is
 * entered before the SQL. None of these writes checks a setup right first.
 */
#include "shell/structure/ManageSalle.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/SchoolRecord.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "data/ListOrder.h"
#include "platform/sql/SqlRunner.h"

const QStringList ManageSalle::SortColumns = {QStringLiteral("nom"), QStringLiteral("capacite")};

SqlResult ManageSalle::List(const QString& search, const QString& trich, const QString& trisens) const
{
    QString sql = QStringLiteral("SELECT id, nom, capacite FROM salle\n");
    QVariantList values;
    // An empty search adds no WHERE clause, so every room is listed.
    if (!search.isEmpty()) {
        sql += QStringLiteral("WHERE UPPER(nom) LIKE ?\n");
        // The text matches anywhere in the name and is not trimmed. "B1" becomes "%B1%" once its
        // LIKE wildcards are escaped.
        values << QLatin1Char('%') + EscapeLikePattern(search) + QLatin1Char('%');
    }
    const QString column = SqlSortColumn(trich, SortColumns);
    sql += QStringLiteral("ORDER BY %1 %2").arg(column, SqlSortDirection(trisens));
    // Rooms of equal name are ordered by id, while a capacity sort gets no tie-break.
    if (column == QLatin1String("nom"))
        sql += QStringLiteral(", id ASC ");
    return KVDataModule->Year().run(sql, values);
}

bool ManageSalle::NameTaken(const QString& nom, int exceptId) const
{
    // All rooms are read so TakenByAnother can compare names in code, using the id column to skip
    // exceptId.
    const SqlResult rooms = KVDataModule->Year().run(QStringLiteral("SELECT id, nom, capacite FROM salle"));
    return TakenByAnother(rooms, QStringLiteral("id"), exceptId, QStringLiteral("nom"), nom);
}

void ManageSalle::Add(const QString& nom, int capacite) const
{
    SaveCall(Write::RoomCreation, m_login).Run([&](GuardedWrite& door) {
        // Only the name is held unique, and capacity has no rule here.
        door.Named({nom}).Unique(QStringLiteral("nom"), nom).Enter();
        KVDataModule->Year().run(
            QStringLiteral("INSERT INTO salle (nom, capacite) VALUES(:nom, :capacite)"),
            QVariantMap{{QStringLiteral("nom"), nom}, {QStringLiteral("capacite"), capacite}});
    });
}

RecordAsRead ManageSalle::Read(int id)
{
    return RecordAsRead::Read(SchoolRecord::Room(id), {QStringLiteral("nom"), QStringLiteral("capacite")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("cette salle")));
}

void ManageSalle::Modify(const RecordAsRead& salle, const QString& nom, int capacite) const
{
    const QVariant id = salle.key();
    SaveCall(Write::RoomEdit, m_login).Run([&](GuardedWrite& door) {
        // Unique excludes the room's own id so it may keep its name.
        door.Named({nom})
            .Replacing(salle)
            .Unique(QStringLiteral("nom"), nom, id)
            .Enter();
        KVDataModule->Year().run(
            QStringLiteral("UPDATE salle SET nom = :nom, capacite = :capacite\nWHERE id = :id"),
            QVariantMap{{QStringLiteral("nom"), nom},
                        {QStringLiteral("capacite"), capacite},
                        {QStringLiteral("id"), id}});
    });
}

RecordAsRead ManageSalle::Listed(const SqlRow& row)
{
    return RecordAsRead::Listed(SchoolRecord::Room(row.value(QStringLiteral("id"))),
                                {QStringLiteral("nom"), QStringLiteral("capacite")}, QStringLiteral("cette salle"),
                                row);
}

ManageSalle::DeleteRefusal ManageSalle::Delete(const RecordAsRead& listed) const
{
    const int id = listed.key().toInt();
    return SaveCall(Write::RoomDeletion, m_login)
        .DeleteUnlessRefused<DeleteRefusal>(listed, [&] { return CheckDelete(id); }, [&] {
        KVDataModule->Year().run(QStringLiteral("DELETE FROM salle WHERE id = :id"),
                                 QVariantMap{{QStringLiteral("id"), id}});
    });
}

ManageSalle::DeleteRefusal ManageSalle::CheckDelete(int id) const
{
    // Both queries bind this one map under the name salle.
    const QVariantMap room{{QStringLiteral("salle"), id}};
    if (!KVDataModule->Year()
             .run(QStringLiteral("SELECT C.id_salle FROM Classe C WHERE C.id_salle = :salle"), room)
             .isEmpty())
        return DeleteRefusal::HousesClasses;
    if (!KVDataModule->Year()
             .run(QStringLiteral("SELECT CL.id_salle FROM Classe_Lecon CL WHERE CL.id_salle = :salle"), room)
             .isEmpty())
        return DeleteRefusal::HasLessons;
    return DeleteRefusal::None;
}
