#pragma once

#include <QList>
#include <QString>
#include <utility>

// What a generated year holds, read back from the year database: the row
// count of each table the generator fills, and a fingerprint of their
// contents, equal for two loads exactly when they wrote the same rows.
class DatasetInventory {
public:
    static const QStringList& Tables();
    static QList<std::pair<QString, qint64>> RowCounts();
    static QString Fingerprint();
};
