/*
 * Reads an edited record's columns when a form opens it or a list shows it. In the save's
 * transaction it locks the row and reads the columns again, refusing a save over another
 * workstation's change. Every way of building one ends in the private constructor, and Find and
 * LockUnchanged share storedValues, one SELECT on the record's key. A passed check notes the
 * record with UnsettledSaves, and both French messages come from one sentence builder.
 */
#include "data/RecordAsRead.h"
#include "data/UnsettledSaves.h"

#include "data/KVDataModuleU.h"
#include "data/RecordChangedElsewhere.h"
#include "platform/sql/AppError.h"

RecordAsRead::RecordAsRead(RecordLock record, QStringList columns, QString changedMessage,
                           QVariantList columnValues, QVariantList values)
    : m_record(std::move(record)),
      m_columns(std::move(columns)),
      m_changedMessage(std::move(changedMessage)),
      m_columnValues(std::move(columnValues)),
      m_values(std::move(values))
{
}

std::optional<QVariantList> RecordAsRead::storedValues(const RecordLock& record, const QStringList& columns,
                                                       const QVariantList& columnValues)
{
    // The column expressions' placeholders come first in the SQL text, so their values are bound
    // before the key, which fills the final WHERE placeholder.
    QVariantList bound = columnValues;
    bound.append(record.key);
    // Table and columns are named by the program, never by input.
    const SqlResult rows = KVDataModule->Year().run(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns.join(QStringLiteral(", ")), record.table,
                                                             record.keyColumn),
        bound);
    // No row with that key means the record is gone; only the first row is read.
    if (rows.isEmpty())
        return std::nullopt;
    QVariantList values;
    for (int column = 0; column < columns.size(); ++column)
        values.append(rows.value(0, column));
    return values;
}

std::optional<RecordAsRead> RecordAsRead::Find(const RecordLock& record, const QStringList& columns,
                                               const QString& changedMessage)
{
    return Find(record, columns, changedMessage, {});
}

std::optional<RecordAsRead> RecordAsRead::Find(const RecordLock& record, const QStringList& columns,
                                               const QString& changedMessage, const QVariantList& columnValues)
{
    std::optional<QVariantList> values = storedValues(record, columns, columnValues);
    if (!values)
        return std::nullopt;
    return RecordAsRead(record, columns, changedMessage, columnValues, std::move(*values));
}

std::optional<RecordAsRead> RecordAsRead::FindOnlyRow(const QString& table, const QString& subject, bool feminine,
                                                      const QStringList& columns)
{
    const SqlResult row =
        KVDataModule->Year().run(QStringLiteral("SELECT id FROM %1 ORDER BY id LIMIT 1").arg(table));
    if (row.isEmpty())
        return std::nullopt;
    // Only the first letter is raised: "l'identité de l'établissement" becomes "L'identité de
    // l'établissement" for the gone message, while the changed message keeps the subject as given.
    const QString capitalised = subject.left(1).toUpper() + subject.mid(1);
    return Find({table, QStringLiteral("id"), row.value(QStringLiteral("id")),
                 RecordLock::DeletedElsewhere(capitalised, feminine)},
                columns, ChangedElsewhere(subject));
}

RecordAsRead RecordAsRead::AsShown(const RecordLock& record, const QStringList& columns,
                                   const QString& changedMessage, const QVariantList& values)
{
    return RecordAsRead(record, columns, changedMessage, {}, values);
}

RecordAsRead RecordAsRead::Listed(const RecordLock& record, const QStringList& columns, const QString& subject,
                                  const SqlRow& row, const QStringList& fields)
{
    QVariantList values;
    for (qsizetype column = 0; column < columns.size(); ++column) {
        // `fields` is read at the same index as `columns`, so when it is not empty it needs at
        // least as many entries.
        const QString field = fields.isEmpty() ? columns.at(column) : fields.at(column);
        // A field the list lacks would refuse every deletion: a fault of the program, said as such.
        if (!row.contains(field))
            throw AppError(QStringLiteral("La liste ne montre pas la colonne ") + field);
        values.append(row.value(field));
    }
    return AsShown(record, columns, ChangedBeforeDeletion(subject), values);
}

RecordAsRead RecordAsRead::Read(const RecordLock& record, const QStringList& columns, const QString& changedMessage)
{
    std::optional<RecordAsRead> read = Find(record, columns, changedMessage);
    if (!read)
        throw AppError(record.goneMessage);
    return std::move(*read);
}

QVariant RecordAsRead::value(const QString& column) const
{
    const qsizetype index = m_columns.indexOf(column);
    // A column that was not read gives an invalid QVariant, and text() then gives an empty string.
    return index < 0 ? QVariant() : m_values.at(index);
}

void RecordAsRead::LockUnchanged() const
{
    // Lock throws goneMessage before anything is read when the row is gone, and it makes other
    // writers wait, so the read below cannot go stale.
    m_record.Lock();
    // Read after the lock: what another workstation committed before we
    // locked is what we compare with.
    const std::optional<QVariantList> stored = storedValues(m_record, m_columns, m_columnValues);
    if (!stored)
        throw AppError(m_record.goneMessage);
    const QString name = UnsettledSaves::RecordName(m_record.table, m_record.key.toString());
    // The lists compare element by element in the columns' order, so any single differing value
    // refuses the save.
    if (*stored != m_values)
        throw RecordChangedElsewhere(m_changedMessage, name);
    // Reached only when nothing changed, so a refused save is never noted.
    UnsettledSaves::Note(name);
}

namespace {

// One rule for every write refused over another desk's change: what changed,
// since when, that nothing was done, and what the user sees now.
QString changedSince(const QString& subject, const QString& since, const QString& nothingDone,
                     const QString& shownNow)
{
    // Example: "cette classe", "l'ouverture de la fiche" and "enregistré" give "Un autre poste a
    // modifié cette classe depuis l'ouverture de la fiche : rien n'a été enregistré.", then a line
    // break and the shown-now sentence.
    return QStringLiteral("Un autre poste a modifié ") + subject + QStringLiteral(" depuis ") + since
           + QStringLiteral(" : rien n'a été ") + nothingDone + QStringLiteral(".\r\n") + shownNow;
}

} // namespace

QString RecordAsRead::ChangedElsewhere(const QString& subject)
{
    return changedSince(subject, QStringLiteral("l'ouverture de la fiche"), QStringLiteral("enregistré"),
                        QStringLiteral("La fiche montre maintenant ses valeurs enregistrées, vos propres saisies "
                                       "conservées ; vérifiez-la puis enregistrez de nouveau."));
}

QString RecordAsRead::ChangedBeforeDeletion(const QString& subject)
{
    return changedSince(subject, QStringLiteral("l'affichage de la liste"), QStringLiteral("supprimé"),
                        QStringLiteral("La liste montre maintenant ce qui est enregistré ; vérifiez-le puis "
                                       "supprimez de nouveau si besoin."));
}

std::optional<RecordAsRead> RecordAsRead::RereadAfterFailure() const
{
    try {
        return Reread();
    } catch (const AppError&) {
        // A record found gone is not an AppError here, since Reread yields none for it. Only a
        // query that throws lands here, and the form keeps this reading.
        return *this;
    }
}
