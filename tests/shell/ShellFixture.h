#pragma once

#include "platform/ui/MessageDialogs.h"
#include "support/DatabaseTest.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TAccueil;
class TPassword;

// A program without its event loop: the main window and the login form on the
// test databases, message boxes answered (Yes unless a test queues other
// answers) and recorded, and the program's end recorded instead of happening.
class ShellFixture : public DatabaseTest {
protected:
    ShellFixture();
    ~ShellFixture() override;
    void SetUp() override;
    void TearDown() override;

    // A configuration file naming the test server, its values enciphered;
    // overrides replace single plain values (e.g. {"port", "1"}).
    QString writeConfig(const QVariantMap& overrides = {});
    // Runs the login form's start-up on a configuration file of the test server.
    void startUp(const QVariantMap& overrides = {});

    void addYear(const QString& code, bool active);
    // An account whose stored digest the server computes, as the sibling programs do.
    void addUser(const QString& login, const QString& password, const QString& etat = "1",
                 const QString& isEnseignant = "0", const QString& nom = "Nom Utilisateur",
                 const QString& database = YearDatabase);
    void addRights(const QString& login, const QStringList& rights,
                   const QString& database = YearDatabase);
    // Every right that the rights form grants, each once.
    static QStringList everyRight();
    // An account holding every right that the rights form grants.
    void addUserWithEveryRight(const QString& login, const QString& password);
    void setEstablishment(const QString& nomFr, const QString& database = YearDatabase);
    // What the forms that need a school's structure, an exam with its series
    // or an expense category refuse to open without: language 1 "FR", section
    // 1 "FR", level "6E", class "6A", exam and series 1, category 1.
    void addSchoolStructure();
    // What every item of the whole menu needs to be shown and to open its
    // window: fees paid into several banks (the bank items), the school's
    // structure, and an earlier year 2010/2011.
    void addWhatTheWholeMenuNeeds();
    // Beside the whole menu's needs, what each command needs to show its
    // window: students with their photo rows (two of them namesakes), a
    // group, a fee of the level with the students' instalments, which the
    // collector may collect, a bank, and receipts: one student has paid part
    // of the fee, another all of it, and he is a candidate of the exam's
    // series (the candidates' lists start with the students in good standing).
    void addSmallYear(const QString& collector);

    // What a new school types in the first-run wizard.
    struct FirstRunAnswers {
        QString establishment;
        QString motto;
        QString town;
        QString phone;
        QString password;  // of the administrator "admin"
    };
    // Starts the program on a server whose only year database is the empty one
    // of the current school year: the wizard opens, is answered page by page
    // and hands over to the login form. Returns the year's code.
    QString startOnEmptyServer(const FirstRunAnswers& answers);

    // Types a login and a password and presses "&Valider".
    void login(const QString& user, const QString& password);

    // The journal of the 2011/2012 database, oldest first.
    SqlResult journal();

    QStringList messageTexts() const;
    QString lastMessage() const;

    std::unique_ptr<TAccueil> accueil;
    std::unique_ptr<TPassword> password;
    QList<MessageRequest> messages;
    QList<MessageAnswer> answers;
    int programEnds = 0;
    QTemporaryDir folder;
};
