#pragma once

#include <QString>

class AppError;
class QWidget;

// A save that failed: whatever transaction is still open is rolled back, the
// failure sound plays when asked, and prefix + the error's text is shown as an
// error.
void ShowFeeSetupFailure(const QString& prefix, const AppError& error, QWidget* parent,
                         bool withSound = true);
