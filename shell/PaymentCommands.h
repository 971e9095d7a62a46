#pragma once

class TAccueil;

// Joins the commands that open the enrolled-student picker to the main menu:
// Versement > Nouveau pour un élève (a payment), Imprimer > Journal des
// versements par élève and Certificat de scolarité, and Paramètres >
// Paramétrer les frais par élève and Reduire les Frais d'inscription par élève.
void RegisterPaymentCommands(TAccueil& accueil);
