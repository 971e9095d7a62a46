#pragma once

#include "fees/payments/engine/BoundStatement.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// The summary payment journal: per class of the year, the number of
// students who paid in a period and what they paid. Nothing here writes.
struct ResumeCriteria {
    QDate debut;
    QDate fin;                     // both included
    bool annules = false;          // cancelled receipts instead of valid ones
    std::optional<int> idFrais;    // one fee only
    QString libelleFrais;
    QString login;                 // one cashier; empty: every user
    bool positifsSeulement = false;  // only classes with a positive amount
    bool ignorerSuspendus = false;
};

// The classes of one section whose levels share one rank: the journal's rows
// fall in these groups in its printed order, so that it can be read a group
// at a time.
struct ResumePiece {
    QVariant codeSection;
    QVariant ordreNiveau;
};

namespace JournalResumeVersements {

// One row per class (code_section, Libelle_section, code_niveau, nom_niveau,
// ordre, code_classe, nom_classe, effectif, TOTAL_VERSE), by section code,
// level order and class label; only the classes of `piece` when one is given.
BoundStatement Query(const ResumeCriteria& criteria, const std::optional<ResumePiece>& piece = std::nullopt);

// The pieces of the journal (code_section, ordre), in its printed order.
BoundStatement PiecesQuery();

QString Title(const ResumeCriteria& criteria);

} // namespace JournalResumeVersements
