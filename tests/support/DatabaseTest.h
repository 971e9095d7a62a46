#pragma once

#include "data/KVDataModuleU.h"
#include "platform/sql/SqlRunner.h"
#include "platform/sql/WriteWall.h"
#include "support/MariaDbRelay.h"
#include "support/QtPrinters.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Fixture for cases that touch the database: the central database `orvane` and
// the year database of 2011/2012, built from db/ once per test program and
// empty at the start of every case, with a data module connected to both.
class DatabaseTest : public ::testing::Test {
public:
    static inline const QString Year = QStringLiteral("2011/2012");
    static inline const QString YearDatabase = QStringLiteral("bd_2011_2012");

    // Points a data module at the test server's central and year databases:
    // the fixture's own, or that of a second process a case starts (another
    // cashier working beside the test).
    static void Connect(TKVDataModule& module);

protected:
    void SetUp() override;
    void TearDown() override;

    // Statements on the year and central databases, outside the data module's
    // transaction: for loading a case's rows and reading what the code wrote.
    SqlResult year(const QString& sql, const QVariantList& values = {});
    SqlResult central(const QString& sql, const QVariantList& values = {});
    // The tests' own year connection, for loading many rows at once.
    static SqlRunner fixtureYear();

    // An active account holding these rights, as saves check them now (the
    // account is created when missing).
    void grantRights(const QString& login, const QStringList& rights);
    // Points the data module's year connection at the test server through a
    // relay of the case's own (a network that fails as the case tells it).
    std::unique_ptr<MariaDbRelay> relayYearConnection();
    // Waits, a few seconds at most, until what the server does for a session
    // the relay cut is done: count reaches at least, then stays.
    int settledCount(const QString& sql, int atLeast);

    // Another year database, dropped at the end of the case.
    void createOtherYear(const QString& code);

    // Lets the program's year and central connections write with no save's
    // door for the rest of the case: for cases of the statement and
    // transaction layers, which run below the saves.
    void writeBelowSaves();

    std::unique_ptr<TKVDataModule> dataModule;

private:
    QStringList m_otherYears;
    std::vector<std::unique_ptr<WriteOutsideSave>> m_belowSaves;
};
