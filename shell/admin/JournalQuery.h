#pragma once

#include "platform/sql/SqlResult.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariantMap>

// The list of the audit journal as the viewer's filters choose it; the grid
// and the printout run the same statement with the same values.
class JournalQuery {
public:
    struct Filter {
        QString utilisateur;     // login; empty for every user
        QString operation;       // empty for every operation
        QString domaine;         // empty for every domain
        QDate debut;             // inclusive date range
        QDate fin;
        bool filtreHeure = false;
        QTime hdebut;            // inclusive time range, to the minute
        QTime hfin;
        QString contenant;       // part of the label, in any letter case; empty for any label
        QString trich;           // column sorted on first; see OrderBy
        QString trisens;         // "ASC" or "DESC"
    };

    struct Statement {
        QString sql;
        QVariantMap values;
    };

    // Rows: numero, poste, utilisateur, date, heure, date_heure, operation,
    // domaine, libelle. Runs on the year connection; errors raise AppError.
    static SqlResult List(const Filter& filter);
    static Statement Build(const Filter& filter);

    // The ORDER BY clause for a sort column and direction. A column outside
    // the grid's own gives the newest rows first; the direction is DESC only
    // when it says so.
    static QString OrderBy(const QString& trich, const QString& trisens);
};
