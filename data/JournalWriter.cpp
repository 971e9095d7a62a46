#include "data/JournalWriter.h"
#include "data/UndatedJournalRow.h"
#include "data/CVFonctions.h"
#include "data/EntitySupport.h"
#include "data/KVDataModuleU.h"
#include "data/TransactionGuard.h"
#include "platform/sql/WriteWall.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>

QString JournalWriter::Workstation()
{
    // Reading the addresses makes the system list every interface, on every
    // row written; a workstation's name and address seldom change, so they
    // are read again once a minute.
    constexpr qint64 readAgainMs = 60 * 1000;
    static QMutex guard;
    static QString known;
    static QElapsedTimer age;
    const QMutexLocker locked(&guard);
    if (!age.isValid() || age.hasExpired(readAgainMs)) {
        QString computer;
        QString address;
        GetLocalComputerName(computer);
        GetLocalIPAddress(address);
        known = computer + QLatin1Char('-') + address;
        age.start();
    }
    return known;
}

namespace {

// Inside a transaction the row belongs to the work it records: a failed row
// fails the save (after a deadlock the server has already undone the
// transaction, and the caller's next statements would otherwise be kept one
// by one). Outside, the work is done already. A row the wall refused is a
// fault of the program, never hidden.
template <typename Write>
void writeRow(Write write)
{
    try {
        write();
    } catch (const WriteRefused&) {
        throw;
    } catch (...) {
        if (KVDataModule && KVDataModule->InTransaction())
            throw;
    }
}

// The row's number; an invalid now leaves its date and time empty.
QVariant insertRow(const QString& Login, const QString& LibelleOperation, const QString& Operation,
                   const QString& Domaine, const QDateTime& now)
{
    const QVariant date = now.isValid() ? QVariant(now.date()) : QVariant(QMetaType::fromType<QDate>());
    const QVariant minute = now.isValid() ? QVariant(QTime(now.time().hour(), now.time().minute()))
                                          : QVariant(QMetaType::fromType<QTime>());
    const QVariantMap values{
        {QStringLiteral("utilisateur"), Login},
        {QStringLiteral("libelle"), Entity::TextValue(LibelleOperation)},
        {QStringLiteral("machine"), JournalWriter::Workstation()},
        {QStringLiteral("operation"), Entity::TextValue(Operation)},
        {QStringLiteral("domaine"), Entity::TextValue(Domaine)},
        {QStringLiteral("date"), date},
        {QStringLiteral("heure"), minute},
    };
    const QString columns =
        QStringLiteral("INSERT INTO journal (utilisateur,libelle,poste,operation,domaine,date,heure)\n");
    const QString row = QStringLiteral(":utilisateur, :libelle, :machine, :operation, :domaine, :date, :heure");
    if (!KVDataModule->InTransaction()) {
        const QString sql = columns + QStringLiteral("VALUES (") + row + QLatin1Char(')');
        return KVDataModule->Year().run(sql, values).lastInsertId;
    }
    // The row of the work it records, in that work's transaction or not at all.
    const SqlResult written = KVDataModule->Year().run(
        columns + QStringLiteral("SELECT ") + row + QStringLiteral(" FROM DUAL WHERE ") + TransactionGuard::Condition,
        values);
    TransactionGuard::RequireWritten(written);
    return written.lastInsertId;
}

} // namespace

void JournalWriter::UpdateJournal(const QString& Login, const QString& LibelleOperation,
                                  const QString& Operation, const QString& Domaine)
{
    if (Login.isEmpty())
        return;
    // One read of the server clock, so that the date and the time belong
    // together even across midnight.
    writeRow([&] { insertRow(Login, LibelleOperation, Operation, Domaine, GetServerDateTime()); });
}

void JournalWriter::UpdateJournal(const QString& Login, const QString& LibelleOperation,
                                  const QString& Operation, const QString& Domaine, const QDateTime& horodatage)
{
    if (Login.isEmpty())
        return;
    writeRow([&] { insertRow(Login, LibelleOperation, Operation, Domaine, horodatage); });
}

void JournalWriter::SessionEvent(const QString& Login, const QString& LibelleOperation, const QString& Operation,
                                 const QString& Domaine)
{
    const WriteOutsideSave session(TKVDataModule::KVSQLConnection, OutsideSave::SessionJournal);
    UpdateJournal(Login, LibelleOperation, Operation, Domaine);
}

QVariant AppendUndatedJournalRow(const QString& Login, const QString& LibelleOperation,
                                      const QString& Operation, const QString& Domaine)
{
    if (Login.isEmpty())
        return {};
    if (!KVDataModule->InTransaction())
        throw AppError(QStringLiteral("Une ligne du journal sans date ne s'écrit que dans une transaction."));
    return insertRow(Login, LibelleOperation, Operation, Domaine, QDateTime());
}
