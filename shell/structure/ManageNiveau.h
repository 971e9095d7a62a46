#pragma once

#include "data/RecordAsRead.h"
#include "platform/sql/SqlResult.h"

#include <QString>
#include <QStringList>

// The levels of study as the levels list and the classes form's add-level
// dialog change them: the list, the previous level and next order inside a
// section, the duplicate rules, and the writes with their journal rows.
class ManageNiveau {
public:
    // What a new level follows: the name shown as previous level and the order
    // the new level takes.
    struct NextLevel {
        QString previous;
        int ordre = 0;
    };
    // StillNamed: other rows name the level (a fee attached to it): NamedRefusal tells which.
    enum class DeleteRefusal { None, NotHighestOfSection, UsedByClasses, StillNamed };

    static inline const QString Domaine = QStringLiteral("Gestion des elements de base");

    explicit ManageNiveau(QString login = {});

    // The grid's columns a title click may sort by.
    static const QStringList SortColumns;

    // Levels whose code and name start with the texts given (trimmed), with
    // their section; a level whose section row is missing is not listed.
    SqlResult List(const QString& codeStart, const QString& nomStart, const QString& trich,
                   const QString& trisens) const;

    // Inside one section: after its highest level ("Aucun" and 1 when it has none).
    NextLevel NextInSection(int idSection) const;
    // Over all sections, for the add-level dialog.
    NextLevel NextOverall() const;
    // The level before a level of this order ("Aucun" for order 1, "Non
    // renseigné" when the section has no level of the order before).
    QString PreviousOf(int ordre, int idSection) const;

    // A new level may take neither the name nor the code of another one.
    bool NameOrCodeTaken(const QString& code, const QString& nom) const;
    // A renamed level may not take the name of a level of another code.
    bool NameTakenByOther(const QString& code, const QString& nom) const;

    // The level as the edit panel shows it: name and section.
    static RecordAsRead Read(const QString& code);

    // Each in one transaction with its journal row, once the section is
    // locked (AppError when it was deleted meanwhile, nothing written). A
    // change refuses a level no longer as read (RecordChangedElsewhere) or
    // gone (AppError).
    void Add(const QString& code, const QString& nom, int ordre, int idSection) const;
    void Modify(const RecordAsRead& niveau, const QString& nom, int idSection) const;
    // Unless CheckDelete refuses it by then, under the level's lock: that
    // refusal, nothing deleted. Its matricule format goes with it.
    // RecordChangedElsewhere when changed since listed (its order and
    // section included).
    DeleteRefusal Delete(const RecordAsRead& listed) const;
    // The level as a row of List() shows it, to delete it.
    static RecordAsRead Listed(const SqlRow& row);

    DeleteRefusal CheckDelete(const QString& code, int idSection, int ordre) const;
    static QString NamedRefusal(const QString& code);

    // The add-level dialog's single insert, in its own transaction once the
    // section is locked; no journal row.
    void Insert(const QString& code, const QString& nom, int ordre, int idSection) const;

private:
    static void insertRow(const QString& code, const QString& nom, int ordre, int idSection);

    NextLevel nextAfter(const SqlResult& highest) const;

    QString m_login;
};
