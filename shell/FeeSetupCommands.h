#pragma once

class TAccueil;

// Joins the fee set-up commands to the main menu: the fee catalogue
// (Scolarité > Gestion des Frais), the fees per level and the reduction
// reasons (Paramètres), and the fee-collection authorisations
// (Administration > Utilisateur).
void RegisterFeeSetupCommands(TAccueil& accueil);
