#pragma once

#include "platform/sql/SqlRunner.h"
#include "platform/sql/WriteWall.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A save's check of the user's account as stored now (see SessionRights): its
// state, the rights it holds among those asked and, when fees are listed, the
// fees among them it may collect. The check is three columns, subqueries that
// hold the account's row and those fees' rows in share mode until the
// transaction ends, so that a save can carry them in a statement it makes
// anyway (its first lock) rather than spend a round trip of their own.
//
// The check is a save's door (see WriteWall): passed, it lets `door`'s save
// write the tables it declares on the year connection until its transaction
// ends. Only GuardedWrite opens it, with the rest of its entry's rules: a
// save that checked the account alone would write past the names, locks and
// re-checks its entry holds.
class AccountCheck {
    friend class GuardedWrite;

    AccountCheck(WriteDoor door, const QString& login, QStringList rights, const QList<int>& idsFrais = {});

    // The columns, each preceded by a comma, and their values, bound before
    // any placeholder of the statement that follows them.
    const QString& columns() const { return m_columns; }
    const QVariantList& values() const { return m_values; }

    // Raises AppError, in SessionRights' words, unless the row read with the
    // columns shows the account active and holding every right asked;
    // returns the listed fees it may collect, the save's writes let through.
    // Needs an open transaction, in which the row was read.
    QSet<int> require(const SqlResult& row) const;

    // The same, the columns read by a statement of their own.
    QSet<int> readAndRequire() const;

    WriteDoor m_door;
    qsizetype m_rights = 0;
    QString m_columns;
    QVariantList m_values;
};
