/*
 * Checks that SaveInTransaction rolls back whatever its save throws, leaves no transaction open
 * and tells the user once, after the given prefix. The fixture records each message dialog instead
 * of showing it, and a last successful save shows that the failed ones left nothing in the way.
 */
#include "forms/TransactionalSave.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

#include <stdexcept>

namespace {

class TransactionalSaveTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        writeBelowSaves();
        // Each request is kept and answered Ok, so no dialog waits for a user.
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request);
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override
    {
        MessageDialogs::SetAnswerer({});
        DatabaseTest::TearDown();
    }

    QList<MessageRequest> messages;
    int languages() { return year("SELECT COUNT(*) AS n FROM langue").value("n").toInt(); }
    void insertLanguage() { dataModule->Year().run("INSERT INTO langue (code, libelle) VALUES ('FR', 'x')"); }
};

// Whatever the save throws, the transaction ends with it: no row kept, no
// lock held until the next save is refused.
TEST_F(TransactionalSaveTest, AnyFailureRollsTheSaveBackAndTellsTheUser)
{
    const QList<std::function<void()>> failures = {
        [] { throw AppError("refusé"); },
        [] { throw std::runtime_error("hors bibliothèque"); },
    };
    for (const auto& failure : failures) {
        messages.clear();
        // The row is inserted before the failure, so a count of zero afterwards proves the
        // rollback.
        EXPECT_FALSE(SaveInTransaction([&] { insertLanguage(); failure(); }, "Échec : ", nullptr));
        EXPECT_FALSE(dataModule->InTransaction());
        EXPECT_EQ(languages(), 0);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.last().text.startsWith("Échec : "));
    }
    // Succeeding after both failures shows neither one left a lock held.
    EXPECT_TRUE(SaveInTransaction([&] { insertLanguage(); }, "Échec : ", nullptr));
    EXPECT_EQ(languages(), 1);
}

} // namespace
