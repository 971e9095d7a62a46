#include "data/writes/DuplicateKey.h"

namespace {

// The server's "Duplicate entry ... for key ...".
constexpr int duplicateEntry = 1062;

} // namespace

bool IsDuplicateKey(const AppError& error)
{
    return error.serverCode() == duplicateEntry;
}

AppError DuplicateRefusal(const QString& message)
{
    return AppError(message, duplicateEntry);
}
