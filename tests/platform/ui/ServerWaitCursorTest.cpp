#include "platform/sql/AppError.h"
#include "platform/sql/ServerWait.h"
#include "platform/sql/SqlTransaction.h"
#include "platform/ui/ServerWaitCursor.h"
#include "support/DatabaseTest.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>

namespace {

class ServerWaitCursorTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        writeBelowSaves();
    }
};

bool hourglassShown()
{
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// Whatever form runs it, a statement and a transaction's steps show the
// hourglass while they wait on the server, and the arrow is back after,
// however they end.
TEST_F(ServerWaitCursorTest, HourglassShowsWhileAStatementWaitsOnTheServer)
{
    ShowWaitCursorDuringServerWaits();
    QStringList seen;
    SqlRunner::SetStatementObserver([&](const QString& sql, const QVariantList&, const QVariantMap&) {
        seen.append(sql + (hourglassShown() ? " : sablier" : " : flèche"));
    });
    auto restore = qScopeGuard([] {
        SqlRunner::SetStatementObserver({});
        ServerWait::SetHook({});
    });
    SqlTransaction::Begin(dataModule->KVSQLConnection);
    dataModule->Year().run("SELECT 1");
    EXPECT_THROW(dataModule->Year().run("SELEC 2"), AppError);
    SqlTransaction::Rollback(dataModule->KVSQLConnection);
    EXPECT_EQ(seen, (QStringList{"SELECT 1 : sablier", "SELEC 2 : sablier"}));
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

} // namespace
