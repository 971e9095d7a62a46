#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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

    // Writes the class's backup into folder and returns its path. The first
    // mode (a class taken by default) writes the birth date as a date and the
    // flags as stored ("1"/"0"); the second (classes chosen by the user) the
    // date as dd/MM/yyyy text and the flags as "O"/"N". Raises AppError.
    static QString EcrireClasse(const QString& dossier, const QString& codeClasse, const Filtre& filtre,
                                bool classesChoisies);

    // Every class in turn; progress sees (classes written, total) before each
    // and after the last, and stops the export when it returns false: the
    // workbooks this export wrote are then removed. Returns the paths written.
    // A failure raises AppError; the workbooks written before it stay.
    static QStringList Exporter(const QString& dossier, const QStringList& codesClasses, const Filtre& filtre,
                                bool classesChoisies, const std::function<bool(int, int)>& progress = {});
};
