#pragma once

#include "data/RecordLock.h"

#include <QString>
#include <QVariant>

// The records of the year's set-up that forms edit and that other rows name
// (a class names its level, a fee's instalment its fee), each with what the
// user is told when another workstation deleted it. A save that writes a row
// naming one of them locks it first, as its deletion does.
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
};
