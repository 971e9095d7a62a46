#pragma once

#include "data/writes/MoneyConflicts.h"
#include "platform/sql/AppError.h"

#include <QString>

// The payment routines never roll back nor show anything: each one lets its
// failure travel to the form that holds the transaction, behind the prefix
// that names the routine's kind of work.
namespace PaymentErrors {

inline const QString Cancelled = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");
inline const QString Failed = QStringLiteral("Une erreur est survenue :\r\n");
inline const QString QueryFailed = QStringLiteral("Operation annuléé. Une erreur est survenue :\r\n");
// A payment that kept waiting for another workstation until its bound.
inline const QString& OtherWorkstation = MoneyConflicts::OtherWorkstation;

// Runs work; an AppError it raises comes out again with prefix before its
// message, keeping the server's error number (a conflict stays retryable).
template <typename Work>
auto Prefixed(const QString& prefix, Work&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const AppError& error) {
        throw AppError(prefix + error.message(), error.serverCode());
    }
}

} // namespace PaymentErrors
