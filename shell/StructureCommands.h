#pragma once

class TAccueil;
struct StructureSession;

// Joins the school-structure commands to the main menu: the forms of levels,
// classes, rooms, banks, exams, series, languages and sections, and the
// printed lists of classes, levels, fees, charges and banks.
void RegisterStructureCommands(TAccueil& accueil);

// The session the forms work in, read from the main window at each command.
StructureSession StructureSessionOf(const TAccueil& accueil);
