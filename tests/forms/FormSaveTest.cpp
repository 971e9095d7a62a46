#include "forms/FormSave.h"
#include "data/KVDataModuleU.h"
#include "data/RecordChangedElsewhere.h"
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
// own words alone, as its check before the save would have said it.
TEST_F(FormSaveTest, ADuplicateKeyIsToldInTheFormsOwnWords)
{
    year("INSERT INTO langue (code, libelle) VALUES ('FR', 'Déjà là')");
    EXPECT_FALSE(SaveFromForm([] { saveLanguage(); },
                              {"Échec : ", nullptr, MessageKind::Error, QStringLiteral("Ce code existe déjà.")}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().text, "Ce code existe déjà.");
    EXPECT_EQ(languages(), 1);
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

} // namespace
