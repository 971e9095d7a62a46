#pragma once

#include "platform/sql/AppError.h"

#include <QString>

#include <compare>
#include <optional>

// A MariaDB release number, 10.11.6 for instance.
struct MariaDbVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;

    QString text() const;
    auto operator<=>(const MariaDbVersion&) const = default;
};

// The refusal of a database server the program cannot run on.
class UnsupportedServer : public AppError {
public:
    using AppError::AppError;
};

// The server the program runs on. Every connection turns the
// `split_materialized` optimizer switch off, and the guarded writes and the
// year database's procedures test `@@in_transaction`: MySQL has neither, and
// MariaDB has both from 10.3.4 on (the switch came with 10.3.4, the variable
// with 10.0).
namespace ServerRequirement {

inline constexpr MariaDbVersion Oldest{10, 3, 4};

// The release a SELECT VERSION() text names when it is a MariaDB server's
// ("10.11.6-MariaDB-0+deb12u1", or "5.5.5-10.11.6-MariaDB" as older
// clients see it); none for any other server or an unreadable text.
std::optional<MariaDbVersion> MariaDb(const QString& versionText);

// Why the program cannot run on a server whose VERSION() reads versionText,
// naming the version found and the one needed; empty when it can.
QString Refusal(const QString& versionText, const MariaDbVersion& oldest = Oldest);

// Raises UnsupportedServer with the refusal, if any.
void Check(const QString& versionText, const MariaDbVersion& oldest = Oldest);

} // namespace ServerRequirement
