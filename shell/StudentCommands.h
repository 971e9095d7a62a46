#pragma once

class TAccueil;
struct StudentSession;

// Connects the main menu's student commands: Elève > Nouveau opens the
// new-student form, Elève > Consulter (and the side button repeating it) the
// student consultation.
void RegisterStudentCommands(TAccueil& accueil);

// The logged-in user's context as the student forms read it.
StudentSession StudentSessionOf(const TAccueil& accueil);
