#pragma once

#include "data/RecordAsRead.h"
#include "platform/sql/SqlResult.h"

#include <QString>
#include <QStringList>

// The classrooms as the rooms form changes them. No journal row is written.
class ManageSalle {
public:
    // login: whose desk writes; every write checks his account as stored.
    explicit ManageSalle(QString login = {}) : m_login(std::move(login)) {}

    enum class DeleteRefusal { None, HousesClasses, HasLessons };

    static const QStringList SortColumns;

    // Rooms whose name contains the text (every room for an empty text).
    SqlResult List(const QString& search, const QString& trich, const QString& trisens) const;

    // Whether a room other than the one of id exceptId (-1: none) has the same name.
    bool NameTaken(const QString& nom, int exceptId = -1) const;

    // Each in one transaction.
    void Add(const QString& nom, int capacite) const;
    // The room as the edit panel shows it: name and capacity.
    static RecordAsRead Read(int id);
    // Refuses a room no longer as read (RecordChangedElsewhere) or gone
    // (AppError), nothing written.
    void Modify(const RecordAsRead& salle, const QString& nom, int capacite) const;
    // Unless CheckDelete refuses it by then, under the room's lock: that
    // refusal, nothing deleted (RecordChangedElsewhere when changed since listed).
    DeleteRefusal Delete(const RecordAsRead& listed) const;
    // The room as a row of List() shows it, to delete it.
    static RecordAsRead Listed(const SqlRow& row);

    // Classes come first: a room housing a class is refused for that reason.
    DeleteRefusal CheckDelete(int id) const;

private:
    QString m_login;
};
