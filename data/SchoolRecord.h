#pragma once

#include "data/RecordLock.h"

#include <QString>
#include <QVariant>

// The records that forms edit and that other rows name (a class names its
// level, a student his class, a receipt its bank, an expense line its charge),
// each with what the user is told when another workstation deleted it. A save
// that writes a row naming one of them locks it first in its own transaction
// (Lock when it also changes the record, LockShared otherwise), as its
// deletion does, so the two cannot cross.
class SchoolRecord {
public:
    static RecordLock Language(const QVariant& id);
    static RecordLock Section(const QVariant& id);
    static RecordLock Level(const QString& code);
    static RecordLock Class(const QString& code);
    static RecordLock Series(const QVariant& num);
    static RecordLock Exam(const QVariant& num);
    static RecordLock Room(const QVariant& id);
    static RecordLock Bank(const QVariant& id);
    static RecordLock Fee(const QVariant& id);
    static RecordLock User(const QString& login);
    static RecordLock ChargeCategory(const QVariant& id);
    static RecordLock Charge(const QVariant& id);
    static RecordLock Student(const QString& matricule);
    static RecordLock ReductionReason(const QVariant& id);
    static RecordLock StudentGroup(const QVariant& id);
};
