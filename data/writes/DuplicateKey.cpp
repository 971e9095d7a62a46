/*
 * Recognises and builds errors carrying the server's duplicate-entry code, so both read alike.
 */
#include "data/writes/DuplicateKey.h"

#include "platform/sql/ServerErrorText.h"

bool IsDuplicateKey(const AppError& error)
{
    return error.serverCode() == ServerErrorText::DuplicateEntry;
}

AppError DuplicateRefusal(const QString& message)
{
    return AppError(message, ServerErrorText::DuplicateEntry);
}
