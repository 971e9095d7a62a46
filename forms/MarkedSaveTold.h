#pragma once

#include "data/MarkedSave.h"

#include <QString>

class QWidget;

// Tells the user a save his form did not see end, which the server holds:
// its reply lost, or a second try of it (see SaveCall); `recorded` says
// what is stored ("l'élève a bien été enregistré sous le matricule 05A011.").
// A save told saved as usual is not told here. Returns whether it told.
bool TellStoredDespiteLostReply(const MarkedSaveOutcome& outcome, const QString& recorded, QWidget* parent);
