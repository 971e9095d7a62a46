#include "forms/FormSave.h"
#include "data/KVDataModuleU.h"
#include "data/RecordAsRead.h"
#include "data/RecordChangedElsewhere.h"
#include "data/SchoolRecord.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "forms/EditedFields.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

#include <QLineEdit>

#include <stdexcept>

namespace {

class FormSaveTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        writeBelowSaves();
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
    // A form's save as its plain class makes it: its one call, its writes.
    static void saveLanguage(const std::function<void()>& then = {})
    {
        SaveCall(Write::LanguageCreation).Run([&] {
            KVDataModule->Year().run("INSERT INTO langue (code, libelle) VALUES ('FR', 'Français')");
            if (then)
                then();
        });
    }
    // A deletion from a list as its plain class makes it: the record as the
    // list showed it, compared under its lock, then deleted.
    static void deleteLanguage(const RecordAsRead& listed, const std::function<void()>& then = {})
    {
        SaveCall(Write::LanguageDeletion).Run([&] {
            listed.LockUnchanged();
            KVDataModule->Year().run("DELETE FROM langue WHERE id = ?", {listed.key()});
            if (then)
                then();
        });
    }
};

// Whatever the save throws, it ends with its transaction, and the form says
// it once, in French, after its prefix: no row kept, no lock held.
TEST_F(FormSaveTest, AFailedSaveStoresNothingAndIsToldOnce)
{
    const struct {
        const char* what;
        std::function<void()> failure;
        QString told;
    } cases[] = {
        {"a refusal of ours", [] { throw AppError("refusé"); }, "Échec : refusé"},
        {"a failure from outside the program", [] { throw std::runtime_error("hors bibliothèque"); },
         "Échec : hors bibliothèque"},
        {"the key of another desk's row, for a form guarding none",
         [] { KVDataModule->Year().run("INSERT INTO langue (code, libelle) VALUES ('FR', 'Autre')"); },
         "Échec : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        EXPECT_FALSE(SaveFromForm([&] { saveLanguage(c.failure); }, {"Échec : ", nullptr}));
        EXPECT_FALSE(dataModule->InTransaction());
        EXPECT_EQ(languages(), 0);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.last().text.startsWith(c.told)) << messages.last().text.toStdString();
    }
    EXPECT_TRUE(SaveFromForm([] { saveLanguage(); }, {"Échec : ", nullptr}));
    EXPECT_EQ(languages(), 1);
}

// A row another desk stored first under the same key is told in the form's
// own words alone, as its check before the save would have said it: words
// that depend on the row are asked once the save is rolled back, when the
// check sees the other desk's row, and may be told in a kind of their own.
TEST_F(FormSaveTest, ADuplicateKeyIsToldInTheFormsOwnWords)
{
    year("INSERT INTO langue (code, libelle) VALUES ('FR', 'Déjà là')");
    const auto storedLabel = [this] {
        return "Ce code est pris par " + year("SELECT libelle FROM langue").value("libelle").toString() + ".";
    };
    const struct {
        const char* what;
        DuplicateKeyRefusal refusal;
        QString told;
        MessageKind kind;
    } cases[] = {
        {"fixed words, in the form's kind", QStringLiteral("Ce code existe déjà."), "Ce code existe déjà.",
         MessageKind::Error},
        {"words read after the rollback, in their own kind", {storedLabel, MessageKind::Plain},
         "Ce code est pris par Déjà là.", MessageKind::Plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        EXPECT_FALSE(SaveFromForm([] { saveLanguage(); }, {.errorPrefix = "Échec : ", .duplicateRefusal = c.refusal}));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.last().text, c.told);
        EXPECT_EQ(messages.last().kind, c.kind);
        EXPECT_EQ(languages(), 1);
    }
}

// A record changed at another desk since the form read it: the fields show it
// as stored now, the user's typing kept, and he is told once.
TEST_F(FormSaveTest, ARecordChangedElsewhereRefillsTheFieldsKeepingTheTyping)
{
    QLineEdit libelle;
    QLineEdit code;
    libelle.setText("Français");
    code.setText("FR");
    EditedFields fields({&libelle, &code});
    fields.Remember();
    libelle.setText("Francais typed");
    const auto changed = [] {
        saveLanguage([] { throw RecordChangedElsewhere("Cette langue a changé ailleurs.", QString()); });
    };
    EXPECT_FALSE(SaveFromForm(changed, {"Échec : ", nullptr, MessageKind::Error, {}, &fields,
                                        [&] {
                                            libelle.setText("Français stocké");
                                            code.setText("FS");
                                        }}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().text, "Cette langue a changé ailleurs.");
    EXPECT_EQ(libelle.text(), "Francais typed");
    EXPECT_EQ(code.text(), "FS");
    EXPECT_EQ(languages(), 0);
}

// A deletion from a list that fails is told once, the list is read again
// whatever the cause, and nothing is deleted. Another desk's change is told
// by its own message alone, a warning, not as an error after the prefix; a
// record another desk deleted meanwhile is told by its gone message.
TEST_F(FormSaveTest, AFailedDeletionIsToldOnceAndTheListReadsAgain)
{
    const struct {
        const char* what;
        QString otherDesk;                // run after the list was read
        std::function<void()> meanwhile;  // inside the deletion, after its row went
        QString told;
        MessageKind kind;
        int languagesLeft;
    } cases[] = {
        {"changed at another desk since the list was read", "UPDATE langue SET libelle = 'Anglais'", {},
         RecordAsRead::ChangedBeforeDeletion("cette langue"), MessageKind::Warning, 1},
        {"deleted at another desk since the list was read", "DELETE FROM langue", {},
         "Échec : " + RecordLock::DeletedElsewhere("Cette langue", true), MessageKind::Error, 0},
        {"refused once its row went", {}, [] { throw AppError("refusé"); }, "Échec : refusé", MessageKind::Error, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        year("DELETE FROM langue");
        year("INSERT INTO langue (code, libelle) VALUES ('FR', 'Français')");
        const SqlResult list = year("SELECT id, code, libelle FROM langue");
        const RecordAsRead listed = RecordAsRead::Listed(SchoolRecord::Language(list.value("id")),
                                                         {"code", "libelle"}, "cette langue", list.rows.first());
        if (!c.otherDesk.isEmpty())
            year(c.otherDesk);
        messages.clear();
        int reloads = 0;
        const FormSaveFailure told{.errorPrefix = "Échec : ", .afterFailure = [&] { ++reloads; }};
        EXPECT_FALSE(SaveFromForm([&] { deleteLanguage(listed, c.meanwhile); }, told));
        EXPECT_FALSE(dataModule->InTransaction());
        EXPECT_EQ(languages(), c.languagesLeft);
        EXPECT_EQ(reloads, 1);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.last().text, c.told);
        EXPECT_EQ(messages.last().kind, c.kind);
    }
}

// How a failure is told may depend on how far the save went: it is asked
// once the save has failed, and its prefix and kind are the ones told.
TEST_F(FormSaveTest, AFailureIsToldAsTheSaveLeftIt)
{
    bool begunCancelling = false;
    const auto told = [&] {
        return begunCancelling ? FormSaveFailure{.errorPrefix = "Annulation : ", .kind = MessageKind::Plain}
                               : FormSaveFailure{.errorPrefix = "Échec : "};
    };
    EXPECT_FALSE(SaveFromForm(
        [&] {
            saveLanguage([&] {
                begunCancelling = true;
                throw AppError("refusé");
            });
        },
        told));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().text, "Annulation : refusé");
    EXPECT_EQ(messages.last().kind, MessageKind::Plain);
    EXPECT_EQ(languages(), 0);
}

} // namespace
