#include "data/writes/SaveCall.h"
#include "data/KVDataModuleU.h"
#include "data/PendingSaveMark.h"
#include "platform/sql/WriteWall.h"
#include "support/DatabaseTest.h"
#include "support/RefusalOf.h"
#include "support/ShortWaits.h"

#include <functional>

namespace {

// How a save is marked, keyed and retried is its catalogue entry's to say:
// the caller gives the work, never the way to run it.
class SaveCallTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        writeBelowSaves();
    }

    static QString addCategory()
    {
        return KVDataModule->Year()
            .run(QStringLiteral("INSERT INTO catcharge (lib) VALUES ('Fournitures')"))
            .lastInsertId.toString();
    }
    int categories() { return year("SELECT COUNT(*) FROM catcharge").value(0, 0).toInt(); }
    QStringList marks()
    {
        QStringList found;
        const SqlResult rows = year("SELECT marque, objet, cle FROM marque_enregistrement ORDER BY marque");
        for (int row = 0; row < rows.size(); ++row)
            found << rows.text(row, "objet") + "|" + rows.text(row, "cle");
        return found;
    }
    QString markOf(const QString& key)
    {
        return year("SELECT marque FROM marque_enregistrement WHERE cle = ?", {key}).text("marque");
    }
};

TEST_F(SaveCallTest, AKeyedEntryKeepsTheKeyWithTheMarkDrawnForItsTry)
{
    ASSERT_TRUE(WriteCatalogue::Of(Write::ChargeCategoryCreation).keyed);
    const MarkedSaveOutcome outcome = SaveCall(Write::ChargeCategoryCreation).Run(addCategory);
    EXPECT_EQ(outcome.how, MarkedSaveOutcome::How::Saved);
    EXPECT_FALSE(outcome.key.isEmpty());
    EXPECT_EQ(marks(), QStringList({"enregistrement|" + outcome.key}));
}

// The work of a form's typed work keeps the form's mark, whatever plain class
// runs it, and a new one is drawn once it is stored.
TEST_F(SaveCallTest, APerTrySaveInsideAFormsWorkWritesThatWorksMark)
{
    PendingSaveMark pending;
    const QString formsMark = pending.For();
    QString key;
    {
        const PendingSaveMark::InUse inUse(pending);
        key = SaveCall(Write::ChargeCategoryCreation).Run(addCategory).key;
    }
    EXPECT_EQ(markOf(key), formsMark);
    EXPECT_NE(pending.For(), formsMark);
}

// A piece of the user's work keeps its mark across tries, stored under the
// entry's name with the key: a second try of work the server holds is
// recognised and not done again.
TEST_F(SaveCallTest, AnEntryMarkedByItsWorkStoresItOnceWhateverTheTries)
{
    ASSERT_EQ(WriteCatalogue::Of(Write::ExpenseCreation).marking, SaveMarking::OfWork);
    int runs = 0;
    const auto save = [&] {
        return SaveCall(Write::ExpenseCreation).OfWork(QStringLiteral("travail-1"), QString()).Run([&] {
            ++runs;
            return addCategory();
        });
    };
    const MarkedSaveOutcome first = save();
    const MarkedSaveOutcome again = save();
    EXPECT_EQ(first.how, MarkedSaveOutcome::How::Saved);
    EXPECT_EQ(again.how, MarkedSaveOutcome::How::SavedBefore);
    EXPECT_EQ(again.key, first.key);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(categories(), 1);
    EXPECT_EQ(marks(), QStringList({"depense|" + first.key}));
    EXPECT_EQ(markOf(first.key), "travail-1");
}

// A save written against its entry is refused before anything is stored.
TEST_F(SaveCallTest, ASaveRunOtherwiseThanItsEntrySaysIsRefusedAndStoresNothing)
{
    const struct {
        const char* what;
        std::function<void()> save;
    } cases[] = {
        {"no key from a keyed entry",
         [] { SaveCall(Write::ChargeCategoryCreation).Run([] { addCategory(); }); }},
        {"a key from an entry that gives none", [] { SaveCall(Write::ChargeEdit).Run(addCategory); }},
        {"a commit decided by an entry never tried again", [] {
             SaveCall(Write::ChargeEdit).Run([] {
                 addCategory();
                 return true;
             });
         }},
        {"another entry's door", [] {
             SaveCall(Write::ChargeEdit).Run([] {
                 WriteWall::Enter(KVDataModule->Year().connectionName(),
                                  WriteCatalogue::Of(Write::ChargeCategoryCreation).door());
                 addCategory();
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.save(), WriteRefused);
        EXPECT_FALSE(dataModule->InTransaction());
        EXPECT_EQ(categories(), 0);
        EXPECT_TRUE(marks().isEmpty());
    }
}

// A save of several payments (a group's) meets the other desks' writes more
// often than one payment does: the conflicts that make one payment give up
// within the cashier's wait still leave it tries and time to go through.
TEST_F(SaveCallTest, ASaveOfSeveralPaymentsOutlastsTheConflictsThatStopASingleOne)
{
    const ShortWaits waits({.lockWait = 1});
    constexpr int conflicts = 70;
    const auto losingFirst = [](int& tries) {
        return [&tries] {
            if (++tries <= conflicts)
                throw AppError(QStringLiteral("Deadlock found when trying to get lock"), 1213);
            return false;
        };
    };
    int singleTries = 0;
    EXPECT_THROW(SaveCall(Write::Payment).Run(losingFirst(singleTries)), AppError);
    EXPECT_LE(singleTries, conflicts);
    EXPECT_FALSE(dataModule->InTransaction());

    int groupTries = 0;
    const MarkedSaveOutcome group = SaveCall(Write::GroupPayment).ForPayments(4).Run(losingFirst(groupTries));
    EXPECT_EQ(group.retries, conflicts);
    EXPECT_FALSE(dataModule->InTransaction());
}

} // namespace
