#pragma once

#include "data/RecordLock.h"

#include <QString>

// The records a save names in the rows it writes (a student's class, a
// receipt's bank, an expense line's charge...), each with what the user is
// told when it was deleted at another workstation since his form read it.
// The save locks the record in its own transaction before writing (Lock when
// it also changes the record, LockShared otherwise) and so writes nothing
// against a record that is gone; the deletion locks it too, so the two
// cannot cross.
namespace ReferencedRecord {

RecordLock Eleve(const QString& matricule);
RecordLock Classe(const QString& code);
RecordLock Banque(int id);
RecordLock Charge(int id);
RecordLock MotifReduction(int id);
RecordLock Examen(int num);
RecordLock Serie(int num);
RecordLock GroupeEleve(int id);
RecordLock Frais(int id);
RecordLock Tranche(int id);

} // namespace ReferencedRecord
