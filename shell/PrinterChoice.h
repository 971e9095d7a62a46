#pragma once

class QWidget;

// Qt's print dialog on the workstation's current printer; accepting it makes
// the chosen printer the one later direct prints go to.
void ChoosePrinter(QWidget* parent);
