#pragma once

class TAccueil;

// Connects the main menu's commands over the students already enrolled:
// import, backup, bulk deletion, photos, duplicates, transfer, former students, cards, exam candidacies and their
// lists, groups, printed lists and the matricule formats.
void RegisterStudentRecordCommands(TAccueil& accueil);
