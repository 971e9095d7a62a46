/*
 * Small stateless helpers: an age and its bounds taken from the server's clock and the
 * configuration row, a strict date parser, text and host routines, a random draw without repeats,
 * and the name behind a login. The database helpers run on the year connection of KVDataModule.
 */
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QRandomGenerator>

int AgeFromBirthDate(const QDate& birthDate)
{
    // Only years are subtracted: a student born in the last month of one year counts 1 on the
    // first day of the next.
    return GetServerDateTime().date().year() - birthDate.year();
}

bool CheckStudentAge(QString& message, const QDate& birthDate)
{
    message.clear();
    const int age = AgeFromBirthDate(birthDate);
    SqlResult bounds;
    try {
        bounds = KVDataModule->Year().run(QStringLiteral("SELECT age_min, age_max FROM configuration"));
    } catch (const AppError&) {
        // When the read fails, every dataset of the data module is closed, and the server's error
        // gives way to the generic message.
        KVDataModule->CloseAllDataSet();
        throw AppError(QStringLiteral("Une erreur est survenue. Opération annulée."));
    }
    if (bounds.isEmpty())
        return true;
    // A limit left empty (NULL) or at 0 sets no bound on its side: the
    // first-run wizard creates the establishment's row without limits.
    const int minimum = bounds.value(QStringLiteral("age_min")).toInt();
    const int maximum = bounds.value(QStringLiteral("age_max")).toInt();
    // With age_min 6, an age of 5 fails. With age_min 0, no age fails this test.
    if (minimum > 0 && age < minimum) {
        message = QStringLiteral("Elève trop jeune");
        return false;
    }
    if (maximum > 0 && age > maximum) {
        message = QStringLiteral("Elève trop vieux");
        return false;
    }
    return true;
}

bool ParseDateDDMMYYYY(const QString& text, int& day, int& month, int& year)
{
    if (text.size() != 10 || text[2] != QLatin1Char('/') || text[5] != QLatin1Char('/'))
        return false;
    // Each field must be plain decimal digits (no sign, no blank).
    const auto convert = [&text](int from, int length, int& field) {
        const QString part = text.mid(from, length);
        for (QChar c : part) {
            // isDigit alone accepts the digits of other scripts. The code limit keeps ASCII 0-9
            // only.
            if (!c.isDigit() || c.unicode() > 127)
                return false;
        }
        field = part.toInt();
        return true;
    };
    if (!convert(0, 2, day) || !convert(3, 2, month) || !convert(6, 4, year))
        return false;
    // Day 31 of month 2 passes the digit test but fails isValid. A year written as four zeros is
    // refused before that check.
    return year >= 1 && QDate::isValid(year, month, day);
}

void CopyUntilChar(const QString& text, QChar delimiter, QString& prefix)
{
    const qsizetype end = text.indexOf(delimiter);
    prefix = end < 0 ? text : text.left(end);
}

void GetLocalComputerName(QString& name)
{
    name = QHostInfo::localHostName();
}

void GetLocalIPAddress(QString& address)
{
    // The first non-loopback IPv4 address of an interface that is up; the
    // loopback address only when the workstation has nothing else.
    address.clear();
    for (const QHostAddress& candidate : QNetworkInterface::allAddresses()) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol && !candidate.isLoopback()) {
            address = candidate.toString();
            return;
        }
    }
    if (QHostInfo::localHostName().isEmpty()) {
        address = QStringLiteral("0.0.0.0");
        return;
    }
    address = QStringLiteral("127.0.0.1");
}

QList<int> RandomDistinctIntegers(int min, int max, int count)
{
    QList<int> pool;
    for (int value = min; value <= max; ++value)
        pool.append(value);
    QList<int> drawn;
    QRandomGenerator random(QRandomGenerator::securelySeeded());
    // Each drawn value leaves the pool, so none repeats: min 1, max 3, count 5 stops after three
    // values. A max below min leaves the pool empty and returns nothing.
    for (int i = 0; i < count && !pool.isEmpty(); ++i) {
        const int index = int(random.bounded(int(pool.size())));
        drawn.append(pool.takeAt(index));
    }
    return drawn;
}

void SchoolYearFromServerDate(QString& code)
{
    const int year = GetServerDateTime().date().year();
    // Server year Y gives "Y/Y+1", whatever the month.
    code = QString::number(year) + QLatin1Char('/') + QString::number(year + 1);
}

QString GetUserNameByLogin(const QString& login)
{
    const SqlResult users = KVDataModule->Year().run(
        QStringLiteral("SELECT nom FROM Utilisateur WHERE login = ?"), {login});
    return users.size() == 1 ? users.text(QStringLiteral("nom")) : QString();
}
