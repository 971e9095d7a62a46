/*
 * Answers and enforces who may manage or write expenses: managing needs one stored right, and
 * writing also needs the session's CanEditArchive.
 */
#include "expenses/ExpenseRights.h"
#include "forms/ApplicationTitle.h"
#include "platform/sql/AppError.h"

namespace {

const QString expenseRight = QStringLiteral("NOTE_IMPRESSION");

} // namespace

bool MayManageExpenses(const UserSession& session)
{
    return session.HasRight(expenseRight);
}

bool MayWriteExpenses(const UserSession& session)
{
    return MayManageExpenses(session) && session.CanEditArchive;
}

void RequireExpenseRight(const UserSession& session)
{
    if (!MayManageExpenses(session))
        throw AppError(QStringLiteral("Vous n'avez pas le droit de gérer les dépenses."));
}

void RequireExpenseWrite(const UserSession& session)
{
    // The right is checked first, so a session lacking both the right and the year gets the
    // right's refusal, not the year's.
    RequireExpenseRight(session);
    if (!session.CanEditArchive)
        throw AppError(QStringLiteral("Vous n'êtes pas autorisé à modifier les données de l'année scolaire ")
                       + session.Annee + QStringLiteral("."));
}

QString ExpenseCaption(const QString& suffix)
{
    return ApplicationTitle() + suffix;
}
