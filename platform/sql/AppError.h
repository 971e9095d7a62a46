#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the program: it carries the French message that
// the catching form shows to the user.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString& message() const { return m_message; }

private:
    QString m_message;
};
