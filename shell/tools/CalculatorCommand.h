#pragma once

#include <QString>

// The program the "Calculatrice" command starts: the setting ORVANE_CALCULATOR
// when given, else the first of gnome-calculator, kcalc and xcalc found on the
// search path; empty when there is none (the command then does nothing).
QString CalculatorCommand();
