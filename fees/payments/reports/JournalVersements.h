#pragma once

#include "fees/accounts/MoneyCents.h"
#include "data/ui/DataSetExport.h"
#include "fees/payments/engine/BoundStatement.h"

#include <QDate>
#include <QString>

#include <optional>

class SqlResult;

// What the payment journal and the listing by bank print: the receipts of a
// period, narrowed by the user's criteria. Nothing here writes.
struct JournalCriteria {
    enum class Critere { Tout = 0, ParClasse = 1, ParNiveau = 2 };

    bool listingBanque = false;  // false: the journal; true: the listing of one bank
    QDate debut;
    QDate fin;                   // both included
    bool annules = false;        // cancelled receipts instead of valid ones
    Critere critere = Critere::Tout;
    QString codeClasse;          // with ParClasse
    QString codeNiveau;          // with ParNiveau
    // The journal of one fee: each receipt's part paid on it.
    std::optional<int> idFrais;
    QString libelleFrais;
    QString login;               // the journal of one cashier; empty: every user
    std::optional<int> idBanque; // the listing's bank
    bool ignorerSuspendus = false;
    bool ordreAlphabetique = true;  // else by receipt number
};

// A range of the journal's first sort key (the student's name, or the receipt
// number in number order): the keys after `after` (from the first, those
// without a name included, when none) up to `upTo` included (to the last when
// none).
struct JournalKeyRange {
    std::optional<QString> after;
    std::optional<QString> upTo;
};

namespace JournalVersements {

// The listed rows: numero, login_utilisateur (journal) or numero_quitancier
// (listing), mat, nom, pnom, classe (the student's current class), montant,
// date; those of one range of the first sort key when one is given.
BoundStatement ListQuery(const JournalCriteria& criteria, const JournalKeyRange& range = {});

// The first sort key `count` keys past `after` (from the first when none), in
// the order of its own index: column cle, no row when fewer keys remain.
BoundStatement KeyBoundQuery(const JournalCriteria& criteria, const std::optional<QString>& after, int count);

// The printed title ("Versements période du 01/10/2011 au 31/10/2011", ...).
QString Title(const JournalCriteria& criteria);

// The total printed under the list: the sum of the listed amounts, so that
// the figure always equals its column.
Cents TotalOf(const SqlResult& rows);

// "Montant total des versements : 50 000,00F CFA"
QString TotalText(Cents total);

// The workbook's name: JOURNAL_VERSEMENTS, or JOURNAL_VERSEMENTS_ + the suffix.
QString ExportFileName(const QString& suffixe);

// The workbook's columns, under the report's headings in the report's order,
// the name in two columns.
QList<ExportColumn> ExportColumns();

} // namespace JournalVersements
