#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// Lists of fee ids travel between the forms and the payment routines as text
// ("3, 5, 8", as TCFrais::ListeFraisToListeStringId writes them). They reach SQL
// only as bound values, one placeholder per id.

// The ids of such a list; a blank text is an empty list. Anything but whole
// numbers raises AppError.
QList<int> ParseFeeIdList(const QString& listeIdFrais);

// "column IN (?,?,?)" for the ids, their values appended to values; a
// condition that no row meets for an empty list.
QString FeeIdCondition(const QString& column, const QList<int>& ids, QVariantList& values);

// joiner + FeeIdCondition for a non-empty list; nothing for an empty one,
// where the totals mean every fee.
QString FeeIdFilter(const QString& joiner, const QString& column, const QList<int>& ids, QVariantList& values);
