#pragma once

class TAccueil;

// Joins Outils > "Générer les données pour ORVANE Photo" to the main menu
// (shown to every user).
void RegisterPhotoServiceCommands(TAccueil& accueil);
