#pragma once

#include "data/DataTestSupport.h"
#include "support/DatabaseTest.h"

#include <QVariant>

// Rows of the school's structure (languages, sections, levels, exams, series,
// rooms, classes) for the cases of the structure entities.
class SchoolStructureTest : public DatabaseTest {
protected:
    int addLanguage(const QString& code, const QString& libelle)
    {
        return year("INSERT INTO langue (code, libelle) VALUES (?, ?)", {code, libelle})
            .lastInsertId.toInt();
    }

    int addSection(const QString& code, const QString& libelle, const QVariant& idLangue)
    {
        return year("INSERT INTO section (code, libelle, id_langue) VALUES (?, ?, ?)",
                    {code, libelle, idLangue})
            .lastInsertId.toInt();
    }

    void addLevel(const QString& code, const QString& nom, int ordre, const QVariant& idSection,
                  const QVariant& examen = {}, const QVariant& exReqPro = {})
    {
        year(
            "INSERT INTO niveau (code, nom, ordre, id_section, examen, ex_req_pro) VALUES (?, ?, "
            "?, ?, ?, ?)",
            {code, nom, ordre, idSection, examen, exReqPro});
    }

    int addExam(const QString& nom)
    {
        return year("INSERT INTO examens (nom) VALUES (?)", {nom}).lastInsertId.toInt();
    }

    int addSerie(const QString& nom)
    {
        return year("INSERT INTO series (nom) VALUES (?)", {nom}).lastInsertId.toInt();
    }

    void allowSerie(int examen, int serie)
    {
        // Links an exam to a series it allows, using the ids returned by addExam and addSerie.
        year("INSERT INTO examens_series (num_examen, num_serie) VALUES (?, ?)", {examen, serie});
    }

    int addRoom(const QString& nom, int capacite, const QVariant& description = {})
    {
        return year("INSERT INTO salle (nom, capacite, description) VALUES (?, ?, ?)",
                    {nom, capacite, description})
            .lastInsertId.toInt();
    }

    // The defaults let a test give only code, lib, niv and idLangue. The optional references are
    // then NULL, effectif is 0 and minCoefficient is 0.0.
    struct ClassRow {
        QString code;
        QString lib;
        QString niv;
        QVariant idLangue;
        QVariant serie = {};
        QVariant idSalle = {};
        QVariant profTitulaire = {};
        int effectif = 0;
        double minCoefficient = 0.0;
    };

    void addClass(const ClassRow& c)
    {
        // The values are bound in the same order as the column list, so a field added to ClassRow
        // must go in at the same position in both.
        year(
            "INSERT INTO classe (code, lib, niv, id_langue, serie, id_salle, prof_titulaire, "
            "effectif, "
            "min_coefficient) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {c.code, c.lib, c.niv, c.idLangue, c.serie, c.idSalle, c.profTitulaire, c.effectif,
             c.minCoefficient});
    }
};
