/*
 * Checks that LockStudentRow throws outside a transaction and returns the student's class inside
 * one, and that LockStudentRows accepts duplicates in any order but throws on an unknown
 * matricule.
 */
#include "fees/accounts/StudentRowLock.h"
#include "fees/payments/PaymentFixture.h"

namespace {

class StudentRowLockTest : public PaymentFixture {};

TEST_F(StudentRowLockTest, LockingNeedsATransactionAndAKnownStudent)
{
    addStudent("E002", "BELLA");
    addStudent("E001", "ABENA", "6EA");
    EXPECT_THROW(LockStudentRow("E001"), AppError);
    dataModule->StartTransaction();
    EXPECT_EQ(LockStudentRow("E001"), "6EA");
    LockStudentRows({"E002", "E001", "E002"});
    try {
        LockStudentRows({"E001", "NOBODY"});
        ADD_FAILURE() << "unknown student locked";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "Impossible de trouver un élève avec ce matricule : NOBODY");
    }
    // Rolled back so the row locks are released.
    dataModule->RollbackTransaction();
}

} // namespace
