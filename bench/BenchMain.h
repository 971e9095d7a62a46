#pragma once

// The frame of a benchmark that builds forms and reports: an offscreen Qt
// application (forms are built and filled, never shown, so the figures are
// the work behind the window), figures printed on standard output.

#include "platform/sql/AppError.h"

#include <QApplication>
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace Bench {

// Runs `body` on the command line and standard output; its result is the
// exit code. An AppError ends the benchmark with its message and code 1.
inline int RunOffscreen(int argc, char* argv[], const std::function<int(const QStringList&, QTextStream&)>& body)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        return body(app.arguments(), out);
    } catch (const AppError& error) {
        out << "error: " << error.message() << "\n";
        return 1;
    }
}

} // namespace Bench
