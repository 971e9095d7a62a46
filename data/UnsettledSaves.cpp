/*
 * Tracks, in process-wide lists, the saves whose outcome is unknown (each under its mark, with the
 * records it replaced and the marks it wrote) and, apart from them, the records the running
 * transaction noted. Lookups scan entries in the order they were added.
 */
#include "data/UnsettledSaves.h"

#include <QList>

namespace UnsettledSaves {

namespace {

struct Unsettled {
    QString mark;
    QStringList records;
    QStringList marksWritten;
};

// One workstation runs one user's saves, one at a time, on the main thread.
QList<Unsettled>& unsettled()
{
    static QList<Unsettled> saves;
    return saves;
}

QStringList& noted()
{
    static QStringList records;
    return records;
}

} // namespace

void Remember(const QString& mark, const QStringList& records, const QStringList& marksWritten)
{
    // Dropping the mark first keeps one entry per mark, so a second Remember replaces the first.
    Forget(mark);
    unsettled().append({mark, records, marksWritten});
}

QStringList MarksWritten(const QString& mark)
{
    for (const Unsettled& save : unsettled()) {
        if (save.mark == mark && !save.marksWritten.isEmpty())
            return save.marksWritten;
    }
    // A mark with no entry, or one remembered with no marks written, gives a list holding just
    // itself.
    return {mark};
}

void Forget(const QString& mark)
{
    unsettled().removeIf([&](const Unsettled& save) { return save.mark == mark; });
}

bool Holds(const QString& mark)
{
    if (mark.isEmpty())
        return false;
    for (const Unsettled& save : unsettled()) {
        if (save.mark == mark)
            return true;
    }
    return false;
}

std::optional<QString> MarkOfSaveThatWrote(const QString& record)
{
    if (record.isEmpty()) {
        if (unsettled().isEmpty())
            return std::nullopt;
        // With no record to match, the most recently remembered save is blamed.
        return unsettled().last().mark;
    }
    for (const Unsettled& save : unsettled()) {
        if (save.records.contains(record))
            return save.mark;
    }
    return std::nullopt;
}

QString RecordName(const QString& table, const QString& key)
{
    // For example, table "Eleve" and key "42" give "eleve:42".
    return table.toLower() + QLatin1Char(':') + key;
}

void StartNoting()
{
    // Nothing else empties the list, so a transaction must call this before its first Note.
    noted().clear();
}

void Note(const QString& record)
{
    if (!noted().contains(record))
        noted().append(record);
}

QStringList Noted()
{
    return noted();
}

} // namespace UnsettledSaves
