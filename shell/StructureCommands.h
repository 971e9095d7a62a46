#pragma once

class TAccueil;

// Joins the school-structure commands to the main menu: the forms of levels,
// classes, rooms, banks, exams, series, languages and sections, and the
// printed lists of classes, levels, fees, charges and banks.
void RegisterStructureCommands(TAccueil& accueil);
