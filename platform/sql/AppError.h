#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

// The one exception type of the program: it carries the French message that
// the catching form shows to the user and, when the server refused a
// statement, the server's error number (1213 deadlock, 1205 lock-wait
// time-out...), so that a save can tell a conflict worth retrying from a
// real failure.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message, std::optional<int> serverCode = std::nullopt)
        : std::runtime_error(message.toStdString()), m_message(message), m_serverCode(serverCode)
    {
    }

    const QString& message() const { return m_message; }
    // The server's error number; empty for the program's own refusals.
    std::optional<int> serverCode() const { return m_serverCode; }

private:
    QString m_message;
    std::optional<int> m_serverCode;
};
