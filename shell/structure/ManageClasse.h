#pragma once

#include "data/RecordAsRead.h"
#include "platform/sql/SqlResult.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The classes as the classes form changes them: the searchable list, the
// duplicate rules, and the writes with their journal rows. A class goes with
// its lessons, subjects, homework settings and class-scope matricule formats.
class ManageClasse {
public:
    enum class Critere { Code = 0, Libelle = 1, Niveau = 2 };

    static inline const QString Domaine = QStringLiteral("Gestion des elements de base");
    static const QStringList SortColumns;
    // A label search this long looks for an equal label instead of a beginning.
    static constexpr int WholeLabelLength = 140;

    explicit ManageClasse(QString login = {});

    // Classes with their level, language, series, exam, room and head teacher;
    // one whose level or language row is missing is not listed. With Code or
    // Libelle, an empty text lists every class; with Niveau, an empty level
    // code lists every class too.
    SqlResult List(Critere critere, const QString& text, const QString& codeNiveau,
                   const QString& trich, const QString& trisens) const;

    // A new class may take neither the code nor the label of another one.
    bool CodeOrLabelTaken(const QString& code, const QString& lib) const;
    // A modified class may not take the label of a class of another code.
    bool LabelTakenByOther(const QString& code, const QString& lib) const;

    // The class as the edit panel shows it: label, level, language, series.
    static RecordAsRead Read(const QString& code);

    // serie: the series' number, or a null QVariant for none. Each in one
    // transaction with its journal row, once the level, language and series
    // are locked (AppError when one of them was deleted meanwhile, nothing
    // written). A new class is stored with its code and label trimmed; the
    // journal names the code as it was typed. A change refuses a class no
    // longer as read (RecordChangedElsewhere) or gone (AppError).
    void Add(const QString& code, const QString& lib, const QString& niv, int idLangue,
             const QVariant& serie) const;
    void Modify(const RecordAsRead& classe, const QString& lib, const QString& niv, int idLangue,
                const QVariant& serie) const;

    static inline const QString StudentsEnrolledMessage =
        QStringLiteral("Impossible d'effectuer cette opération\rDes élèves sont inscrits dans cette classe.");

    bool HasStudents(const QString& code) const;
    // Empty once deleted with the rows that go with it. Unless students are
    // enrolled in it by then (checked again under the class's lock):
    // StudentsEnrolledMessage; unless marks were entered for one of its tests:
    // that refusal. Either way nothing is deleted (RecordChangedElsewhere when
    // changed since listed).
    QString Delete(const RecordAsRead& listed) const;
    // The class as a row of List() shows it, to delete it.
    static RecordAsRead Listed(const SqlRow& row);

private:
    QString m_login;
};
