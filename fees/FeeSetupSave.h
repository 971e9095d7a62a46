#pragma once

#include <QString>

#include <functional>

class AppError;
class QWidget;

// Runs work inside the data module's one write transaction: committed when it
// ends normally, rolled back when it raises (the error then goes on to the
// form, which tells the user).
void RunFeeSetupTransaction(const std::function<void()>& work);

// A save that failed: whatever transaction is still open is rolled back, the
// failure sound plays when asked, and prefix + the error's text is shown as an
// error.
void ShowFeeSetupFailure(const QString& prefix, const AppError& error, QWidget* parent,
                         bool withSound = true);
