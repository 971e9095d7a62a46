#pragma once

#include <QString>

class QDate;
class QWidget;

// The printed lists of the main window's menu (classes, levels, fees, charges,
// banks). Each command asks for confirmation, loads its rows into the data
// module's shared dataset ClientDataSetDonnees1, binds its layout to it and
// previews it; answering No runs no query.
namespace MainWindowPrintedLists {

// The loaders, each replacing what the shared dataset holds.
void LoadClassList();
void LoadLevelList();
void LoadFeeList();
void LoadChargeList();
void LoadBankList();

void Listedesclasses1Click(const QString& annee, QWidget* parent);
void Listedesniveaux1Click(const QString& annee, QWidget* parent);
void Listedesfrais1Click(const QString& annee, QWidget* parent);
void Charges1Click(const QString& annee, QWidget* parent);
void Listedesbanques1Click(const QString& annee, QWidget* parent);

// The charges list's title for a day ("Liste des charges au 15/03/2019").
QString ChargeListTitle(const QDate& day);

} // namespace MainWindowPrintedLists
