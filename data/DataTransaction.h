#pragma once

#include <functional>

// Runs work inside the data module's one write transaction: committed when it
// ends normally, rolled back when it raises (the error then goes on to the
// caller, which tells the user).
void RunInTransaction(const std::function<void()>& work);
