#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class StagedFiles;

// The classes offered to the backup export, and the backup workbooks
// themselves: one workbook per class, a single sheet named by the class code,
// one student a row from row 1 without header.
class ExportEleve {
public:
    enum class Critere { Code, Libelle, Niveau };
    enum class Champ { NomsEtPrenoms, Matricule };
    enum class Comparaison { Contient, CommencePar, SeTerminePar };

    struct Classe {
        QString code;
        QString libelle;
        QString niveau;
    };

    // The student filter; an empty (blank) text keeps every student.
    struct Filtre {
        Champ champ = Champ::Matricule;
        Comparaison comparaison = Comparaison::Contient;
        QString texte;
    };

    // Classes whose level exists, by label. Code and label match from their
    // start (whole when the text fills the field); the level matches its code.
    static QList<Classe> Classes(Critere critere, const QString& texte);
    // Level codes, in order, for the level criterion.
    static QStringList CodesNiveau();

    // Writes the class's backup as one of listes, under chemin. The first
    // mode (a class taken by default) writes the birth date as a date and the
    // flags as stored ("1"/"0"); the second (classes chosen by the user) the
    // date as dd/MM/yyyy text and the flags as "O"/"N". Raises AppError.
    static void EcrireClasse(StagedFiles& listes, const QString& chemin, const QString& codeClasse,
                             const Filtre& filtre, bool classesChoisies);

    // The file name of each class's backup, in the same order: its code
    // cleaned of what a sheet name (and so a file name) may not hold, then
    // " (2)", " (3)"... when another class of the export has taken that name
    // (letter case aside), a class whose code needed no cleaning first.
    static QStringList NomsDesListes(const QStringList& codesClasses);

    // What the user is told of the lists written (paths, the path of each
    // class at its place in codesClasses) whose file is not named by its
    // class's code: each such class and its file. Empty when there is none.
    static QString ListesRenommees(const QStringList& codesClasses, const QStringList& paths);

    // Every class in turn; progress sees (classes written, total) before each
    // and after the last, and stops the export when it returns false: no
    // list is then written. Returns the paths written, the path of each class
    // at its place in codesClasses. The lists appear together at the end; a
    // failure raises AppError, the lists written before it kept.
    static QStringList Exporter(const QString& dossier, const QStringList& codesClasses, const Filtre& filtre,
                                bool classesChoisies, const std::function<bool(int, int)>& progress = {});
};
