/*
 * Picks the calculator program: a non-empty ORVANE_CALCULATOR wins, otherwise the full path of the
 * first candidate findExecutable locates is used.
 */
#include "shell/tools/CalculatorCommand.h"

#include <QStandardPaths>

QString CalculatorCommand()
{
    const QString setting = qEnvironmentVariable("ORVANE_CALCULATOR");
    if (!setting.isEmpty())
        return setting;
    for (const char* candidate : {"gnome-calculator", "kcalc", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(candidate));
        if (!found.isEmpty())
            return found;
    }
    return {};
}
