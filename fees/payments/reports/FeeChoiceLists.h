#pragma once

#include <QList>
#include <QString>

class QComboBox;
class QListWidget;
class TCFrais;

// The fees the printing dialogs offer: those attached to a level (every link,
// whatever its state), or to any level when no level is given.
enum class FeeOrder { ParLibelle, ParPrioriteDecroissante };
QList<TCFrais> FraisLiesAuxNiveaux(const QString& codeNiveau, FeeOrder order);

// The same fees as the items of a drop-down list (first selected) or of a
// check list (ticked as asked), each item holding its fee.
void LoadFeeCombo(QComboBox* combo, const QList<TCFrais>& frais);
void LoadFeeCheckList(QListWidget* list, const QList<TCFrais>& frais, bool ticked);

// The ticked fees of a check list, in list order.
QList<TCFrais> TickedFees(const QListWidget* list);
bool AllTicked(const QListWidget* list);
void TickAll(QListWidget* list, bool ticked);
