#pragma once

class TAccueil;

// Connects the main menu's commands over payments already taken: the payments
// list, the group payment, the journals, the balances and the fee reports.
void RegisterFeeReportCommands(TAccueil& accueil);
