#pragma once

#include "platform/sql/AppError.h"

#include <QString>

#include <functional>

// The message a save raised, empty when it went through.
inline QString RefusalOf(const std::function<void()>& save)
{
    try {
        save();
    } catch (const AppError& error) {
        return error.message();
    }
    return {};
}
