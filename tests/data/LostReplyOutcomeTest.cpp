#include "data/LostReplyOutcome.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString howToCheck = QStringLiteral("Vérifiez la liste des versements.");

// What the cashier reads after a lost reply, for what the server answered.
// Only a mark looked for and not found says that nothing was recorded.
TEST(LostReplyOutcomeTest, MessageSaysNothingRecordedOnlyWhenTheServerSaidSo)
{
    const AppError lost(ServerErrorText::ConnectionLostWhileCommitting() + "\r\nLost connection", 2013);
    const AppError silent(ServerErrorText::Silent("serveur:3306") + " " + ServerErrorText::ConnectionLostWhileCommitting(),
                          2013);
    const struct {
        const char* name;
        const AppError& lost;
        std::function<bool()> isRecorded;
        std::optional<QString> told;  // none: recorded, nothing raised
    } cases[] = {
        {"found", lost, [] { return true; }, std::nullopt},
        {"not found", lost, [] { return false; }, ServerErrorText::ConnectionLost()},
        {"cannot ask", lost, []() -> bool { throw AppError(ServerErrorText::RecordHeld(), 1205); }, howToCheck},
        // Silent past the time-out, then answering again: asked all the same.
        {"server silent, then not found", silent, [] { return false; }, ServerErrorText::ConnectionLost()},
        {"server silent, then found", silent, [] { return true; }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            LostReplyOutcome::RequireRecorded(c.lost, {c.isRecorded, howToCheck});
            EXPECT_FALSE(c.told);
        } catch (const AppError& error) {
            ASSERT_TRUE(c.told) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(*c.told)) << error.message().toStdString();
            const bool saysNothing = error.message().contains("rien");
            EXPECT_EQ(saysNothing, *c.told == ServerErrorText::ConnectionLost()) << error.message().toStdString();
        }
    }
}

// A work that had not sent what commits it is known to have left nothing,
// even when the server stopped answering: nothing is asked, nothing guessed.
TEST(LostReplyOutcomeTest, WorkThatNeverSentItsCommitSaysNothingWasRecorded)
{
    const AppError silent(ServerErrorText::NotAnswering("serveur:3306") + "\r\nLost connection", 2013);
    const AppError lost(ServerErrorText::ConnectionLost() + "\r\nLost connection", 2013);
    for (const AppError& failure : {silent, lost}) {
        try {
            LostReplyOutcome::RequireRecorded(
                failure, {[]() -> bool { throw std::logic_error("not asked"); }, howToCheck, [] { return true; }});
            ADD_FAILURE() << "taken for recorded";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains("rien")) << error.message().toStdString();
            EXPECT_FALSE(ServerErrorText::SaysMaybeRecorded(error.message())) << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(howToCheck));
        }
    }
}

} // namespace
