/*
 * Sets up each shell test on top of the database fixture. Message boxes go to a recorder that
 * hands back queued answers, and the program's end is counted instead of happening. A fresh main
 * window and login form are installed as the global Accueil and Password. Helpers write an
 * enciphered configuration file into the temporary folder, run the login form's start-up through
 * it, and seed the central and year databases with years, accounts, rights, a school's structure
 * and a small year of students and payments. TearDown undoes SetUp in reverse, clearing the
 * globals before destroying the forms they point at.
 */
#include "shell/ShellFixture.h"
#include "data/CVFonctions.h"
#include "data/text/StringUtils.h"
#include "forms/ApplicationTitle.h"
#include "shell/AccueilU.h"
#include "shell/AssistantConfigU.h"
#include "shell/ProgramExit.h"
#include "shell/Upassword.h"
#include "data/RightsCatalogue.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <tuple>

ShellFixture::ShellFixture() = default;
ShellFixture::~ShellFixture() = default;

void ShellFixture::SetUp()
{
    // The database fixture is prepared before any form below is constructed on it.
    DatabaseTest::SetUp();
    SetApplicationTitle(BaseApplicationTitle());
    // Each request is recorded first. The oldest queued answer is then consumed if there is one;
    // otherwise a Yes/No question gets Yes and anything else gets Ok.
    MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
        messages.append(request);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    });
    // Ending the program only increments programEnds, so the process keeps running and a test can
    // check that the end was asked for exactly once.
    SetProgramEnder([this] { ++programEnds; });
    accueil = std::make_unique<TAccueil>();
    Accueil = accueil.get();
    password = std::make_unique<TPassword>();
    // The login form's timer is stopped so that start-up runs only when a test calls Timer1Timer
    // itself, through startUp.
    password->Timer1->stop();
    Password = password.get();
}

void ShellFixture::TearDown()
{
    // The global pointers are cleared before the objects they name are destroyed, so neither
    // global outlives its form. The answerer and program ender are emptied afterwards.
    Password = nullptr;
    Accueil = nullptr;
    password.reset();
    accueil.reset();
    MessageDialogs::SetAnswerer({});
    SetProgramEnder({});
    DatabaseTest::TearDown();
}

QString ShellFixture::writeConfig(const QVariantMap& overrides)
{
    // Defaults come from the test server's settings for the database "orvane". Each override key
    // then replaces or adds one plain value; for example, {"port", "1"} changes the port and
    // leaves the other four keys as they are.
    const ConnectionSettings server = TestServer::instance().settings(QStringLiteral("orvane"));
    QVariantMap values = {{"name", server.database}, {"server", server.server},
                          {"port", server.port},     {"user", server.user},
                          {"password", server.password}};
    for (auto value = overrides.cbegin(); value != overrides.cend(); ++value)
        values.insert(value.key(), value.value());
    const QString path = folder.filePath(QStringLiteral("config_orvane.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream out(&file);
    out << "[database]\n";
    // The keys come out in QMap order, sorted by key. Each value is turned into text and
    // enciphered with the system passphrase before it is written.
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        out << value.key() << '=' << EncryptWithPassphrase(value.value().toString(), SystemPassphrase())
            << '\n';
    return path;
}

void ShellFixture::startUp(const QVariantMap& overrides)
{
    // The file is written first. The timer's slot is then called directly, so start-up runs
    // synchronously inside the test.
    password->ConfigPath = writeConfig(overrides);
    password->Timer1Timer();
}

void ShellFixture::addYear(const QString& code, bool active)
{
    // active is bound as the text "1" or "0", and the start date is the server's current date.
    central("INSERT INTO annee_scolaire (code, active, date_debut) VALUES (?, ?, CURDATE())",
            {code, active ? "1" : "0"});
}

void ShellFixture::addUser(const QString& login, const QString& password, const QString& etat,
                           const QString& isEnseignant, const QString& nom, const QString& database)
{
    // The database name is placed into the statement text because an identifier cannot be a bound
    // parameter. The server computes SHA1 of the plain password given.
    TestServer::instance().exec(
        QStringLiteral("INSERT INTO `%1`.utilisateur (login, pass, etat, is_enseignant, nom) "
                       "VALUES (?, SHA1(?), ?, ?, ?)")
            .arg(database),
        {login, password, etat, isEnseignant, nom});
}

void ShellFixture::addRights(const QString& login, const QStringList& rights, const QString& database)
{
    // One row is inserted per right; an empty list inserts nothing.
    for (const QString& right : rights)
        TestServer::instance().exec(
            QStringLiteral("INSERT INTO `%1`.droits (utilisateur, droit) VALUES (?, ?)").arg(database),
            {login, right});
}

QStringList ShellFixture::everyRight()
{
    QStringList rights;
    // A key that appears on several boxes is kept once, in first-seen order.
    for (const RightBox& box : RightBoxes())
        if (!rights.contains(box.key))
            rights.append(box.key);
    return rights;
}

void ShellFixture::addUserWithEveryRight(const QString& login, const QString& password)
{
    addUser(login, password);
    addRights(login, everyRight());
}

void ShellFixture::setEstablishment(const QString& nomFr, const QString& database)
{
    TestServer::instance().exec(
        QStringLiteral("INSERT INTO `%1`.configuration (nom_fr) VALUES (?)").arg(database), {nomFr});
}

void ShellFixture::addSchoolStructure()
{
    // Fixed ids let later rows refer to earlier ones: the section uses language 1, the class uses
    // level '6E', and the exam-series link uses exam 1 and series 1.
    year("INSERT INTO langue (id, code, libelle) VALUES (1, 'FR', 'Français')");
    year("INSERT INTO section (id, code, libelle, id_langue) VALUES (1, 'FR', 'Francophone', 1)");
    year("INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, 1)");
    year("INSERT INTO classe (code, lib, niv, id_langue) VALUES ('6A', 'Sixième A', '6E', 1)");
    year("INSERT INTO examens (num, nom) VALUES (1, 'BEPC')");
    year("INSERT INTO series (num, nom) VALUES (1, 'Générale')");
    year("INSERT INTO examens_series (num_examen, num_serie) VALUES (1, 1)");
    year("INSERT INTO catcharge (id, lib, plafond_depense) VALUES (1, 'Fournitures', 0)");
}

void ShellFixture::addWhatTheWholeMenuNeeds()
{
    year("INSERT INTO parametres (nom, valeur_text, type_param) "
         "VALUES ('CALVORINE_SCHOOL_FEES_PAYED_IN_MULTIPLE_BANK', '1', 'B')");
    addSchoolStructure();
    // The other year's database is created first, and the year is then recorded as inactive in the
    // central list.
    createOtherYear(QStringLiteral("2010/2011"));
    addYear(QStringLiteral("2010/2011"), false);
}

void ShellFixture::addSmallYear(const QString& collector)
{
    // The group's generated id is read back from the insert and given to every student below.
    const int groupe =
        year("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('Famille AWA')").lastInsertId.toInt();
    // Two students share the name AWA Marie and the third is BELLA Anne. Each one gets a person
    // row, a student row in class 6A in the group, and a photo row.
    for (const auto& [mat, nom, prenom] : {std::tuple{"11A001", "AWA", "Marie"},
                                           std::tuple{"11A002", "AWA", "Marie"},
                                           std::tuple{"11A003", "BELLA", "Anne"}}) {
        year("INSERT INTO personne (mat, nom, pnom, nat, typ) VALUES (?, ?, ?, 'Camerounaise', 'élève')",
             {mat, nom, prenom});
        year("INSERT INTO eleve (mat, sexe, dnais, lnais, idclasse, id_groupeeleve) "
             "VALUES (?, 'F', '2000-05-06', 'Douala', '6A', ?)",
             {mat, groupe});
        year("INSERT INTO photos (matricule) VALUES (?)", {mat});
    }
    // Only 11A003 is entered as a candidate for exam 1, series 1.
    year("INSERT INTO eleve_examen (mat_eleve, num_examen, num_serie, eps) VALUES ('11A003', 1, 1, 'A')");
    const int frais = year("INSERT INTO frais (libelle, montant, priorite) VALUES ('Scolarité', 50000, 1)")
                          .lastInsertId.toInt();
    year("INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (?, '6E')", {frais});
    const int tranche =
        year("INSERT INTO tranche (id_frais, ordre, montant) VALUES (?, 1, 50000)", {frais}).lastInsertId.toInt();
    // A single INSERT…SELECT gives every student then in eleve one instalment of 50000 on the
    // fee's first tranche.
    year("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant) "
         "SELECT mat, ?, 50000 FROM eleve",
         {tranche});
    year("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (?, ?)", {frais, collector});
    year("INSERT INTO banque (nom) VALUES ('Caisse')");
    // 11A001 pays 10000, leaving a balance of 40000. 11A003 pays 50000, leaving 0, so only 11A003
    // gets en_regle true. Each payment goes to that student's lowest-id instalment row.
    for (const auto& [numero, mat, montant] : {std::tuple{"00001/12", "11A001", 10000},
                                               std::tuple{"00002/12", "11A003", 50000}}) {
        year("INSERT INTO recu (numero, mat_eleve, montant_du_versement, net_a_payer, solde, `date`, heure, "
             "login_utilisateur) VALUES (?, ?, ?, 50000, 50000 - ?, CURDATE(), '08:00', ?)",
             {numero, mat, montant, montant, collector});
        year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) "
             "VALUES (?, (SELECT MIN(id) FROM tranche_eleve WHERE mat_eleve = ?), ?)",
             {numero, mat, montant});
        year("UPDATE eleve SET montant_verse = ?, en_regle = ? WHERE mat = ?", {montant, montant == 50000, mat});
    }
}

void ShellFixture::login(const QString& user, const QString& typedPassword)
{
    // setEditText types the login into the combo instead of choosing an item. Clicking BitBtn1
    // then submits the form.
    password->ComboBoxUtilisateurs->setEditText(user);
    password->Edit2->setText(typedPassword);
    password->BitBtn1->click();
}

SqlResult ShellFixture::journal()
{
    return year("SELECT utilisateur, libelle, operation, domaine FROM journal ORDER BY numero");
}

QStringList ShellFixture::messageTexts() const
{
    QStringList texts;
    for (const MessageRequest& request : messages)
        texts.append(request.text);
    return texts;
}

QString ShellFixture::lastMessage() const
{
    // An empty string is returned when no message was shown.
    return messages.isEmpty() ? QString() : messages.last().text;
}

QString ShellFixture::startOnEmptyServer(const FirstRunAnswers& answers)
{
    QString current;
    // current receives the school-year code derived from the server's date, and an empty database
    // is created for it.
    SchoolYearFromServerDate(current);
    createOtherYear(current);
    // The callback is queued before startUp, so it runs from the event loop that is processing
    // while the wizard is open. ASSERT_NE inside it returns only from the callback, not from the
    // test.
    QTimer::singleShot(0, [answers] {
        ASSERT_NE(AssistantConfig, nullptr);
        AssistantConfig->BitBtn4->click();  // welcome
        AssistantConfig->BitBtn4->click();  // the year the server's date gives
        AssistantConfig->NomEtablissementEdit->setText(answers.establishment);
        AssistantConfig->DeviseEdit->setText(answers.motto);
        AssistantConfig->LocalisationEdit->setText(answers.town);
        AssistantConfig->TelephoneEdit->setText(answers.phone);
        AssistantConfig->BitBtn4->click();
        AssistantConfig->MotDePasseSMEdit->setText(answers.password);
        AssistantConfig->ConfirmMotDePasseEdit->setText(answers.password);
        AssistantConfig->BitBtn4->click();
        AssistantConfig->BitBtn4->click();  // install
        // A wizard still open that did not report OK is rejected, so start-up can go on to its
        // no-save path.
        if (AssistantConfig && !AssistantConfig->OK)
            AssistantConfig->reject();
    });
    startUp();
    return current;
}
