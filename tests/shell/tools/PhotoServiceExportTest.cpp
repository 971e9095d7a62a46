/*
 * Tests exercise the form that exports the year's classes and students in one of two ways: as two
 * JSON files in a chosen folder (choice 0), or as one HTTPS POST to a photo service (choice 1).
 * They rely on StructureFixture's year database and its messages list. The folder chooser is
 * replaced by a lambda that returns chosenFolder, so a test picks a folder, cancels (empty) or
 * points at a missing folder by changing that field. Online tests start a LocalHttpsServer whose
 * certificates come from a test authority and give that authority to the form through onlineForm.
 * Results are parsed back with QJsonDocument, so quotes and backslashes in names are checked by
 * value.
 */
#include "platform/ui/RadioGroup.h"
#include "platform/workbook/WorkbookFolderDialog.h"
#include "shell/tools/FormGenerateDataForORVANEPhoto.h"
#include "shell/LocalHttpsServer.h"
#include "shell/PhotoServiceCommands.h"
#include "shell/tools/PhotoServiceData.h"
#include "shell/tools/PhotoServiceUpload.h"
#include "shell/structure/StructureFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Compared exactly with the message text, so any change to the wording breaks the online tests.
const QString Success = QStringLiteral("La liste des classes a été transmise au serveur ZUK avec succès");
const QString ConnectionFailure =
    QStringLiteral("Une erreur est survenue.\r\nVeuillez vérifier votre connexion internet ou vos paramètres de connexion");

// Names a hand-written JSON text would break on.
const QString TrickyClass = QStringLiteral("6ème \"A\" \\ bis");
const QString TrickyName = QStringLiteral("N'GUÉMA \"Bébé\"");
const QString TrickyFirstName = QStringLiteral("Zoé C:\\Back");

QJsonArray readArray(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // EXPECT rather than ASSERT reports a parse failure along with the text and still returns; the
    // array of an unparsed document is empty.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << text.constData();
    return document.array();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList values(const QJsonArray& records, const QString& key)
{
    QStringList texts;
    for (const QJsonValue& record : records)
        texts.append(record.toObject().value(key).toString());
    return texts;
}

class PhotoServiceExportTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        // The lambda captures this and is reset in TearDown, before the fixture goes away.
        WorkbookFolderDialog::SetChooser([this](const QString&) { return chosenFolder; });
    }
    void TearDown() override
    {
        WorkbookFolderDialog::SetChooser({});
        StructureFixture::TearDown();
    }

    // Two levels whose order is not that of their codes; a class without
    // level and its student are left out; excluded and suspended students are not.
    void addSchool()
    {
        const int langue = addLangue("FR", "Français");
        const int section = addSection("FR", "Francophone", langue);
        // N2 is added before N1, but its order number is 2, so the expected class order 6A, 6B, 5A
        // follows the order number and not the creation order.
        addNiveau("N2", "Cinquième", 2, section);
        addNiveau("N1", "Sixième", 1, section);
        addClasse("5A", "5ème A", "N2", langue);
        addClasse("6B", "6ème B", "N1", langue);
        addClasse("6A", TrickyClass, "N1", langue);
        addClasse("XX", "Sans niveau", "ABSENT", langue);
        addStudent("M3", "ABENA", "Paul", "5A", "M", "1", "0");
        addStudent("M1", TrickyName, TrickyFirstName, "6A", "F", "0", "1");
        addStudent("M2", "ATANGANA", "Éric", "6A", "M", "1", "2");
        addStudent("M4", "OUBLIE", "Personne", "XX", "M", "1", "0");
    }

    void addStudent(const QString& mat, const QString& nom, const QString& prenom, const QString& classe,
                    const QString& sexe, const QString& enRegle, const QString& exclu)
    {
        // year runs the statement on the year database, filling the placeholders in order from the
        // list.
        year("INSERT INTO personne (mat, nom, pnom, typ) VALUES (?, ?, ?, 'élève')", {mat, nom, prenom});
        year("INSERT INTO eleve (mat, sexe, idclasse, en_regle, exclu, dnais, lnais) "
             "VALUES (?, ?, ?, ?, ?, DATE '2001-03-07', 'Yaoundé')",
             {mat, sexe, classe, enRegle, exclu});
    }

    // The form as the menu command leaves it, its certificates trusted as given.
    std::unique_ptr<TFormGenerateDataForORVANEPhotoFrame> onlineForm(const QString& url, const QString& login,
                                                                      const QString& password)
    {
        auto form = std::make_unique<TFormGenerateDataForORVANEPhotoFrame>();
        // Trusting the test authority lets the form reach LocalHttpsServer instances built from
        // trusted.
        form->Tls.setCaCertificates({trusted.authority});
        form->EditURL->setText(url);
        form->EditLogin->setText(login);
        form->EditPassword->setText(password);
        return form;
    }

    void send(const QString& url, const QString& login = "ecole", const QString& password = "secret")
    {
        // The form is destroyed when send returns, so each call starts from a fresh form.
        onlineForm(url, login, password)->BitBtn1->click();
    }

    TestCertificates trusted = TestCertificates::Issue("Autorite de test");
    QTemporaryDir target;
    // Members are initialised in declaration order, so target already exists when its path seeds
    // chosenFolder.
    QString chosenFolder = target.path();
};

TEST_F(PhotoServiceExportTest, SavedFilesHoldTheClassesAndStudentsAsValidJson)
{
    addSchool();
    QFile old(QDir(target.path()).filePath("classes.json"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is longer than the new one, so a file that was not truncated would fail to
    // parse.
    old.write("ancien contenu bien plus long que le nouveau, qui doit disparaitre entierement");
    old.close();

    TFormGenerateDataForORVANEPhotoFrame form;
    // Index 0 selects saving to the chosen folder.
    form.RadioGroupChoix->SetItemIndex(0);
    form.BitBtn1->click();

    const QByteArray classesText = fileBytes(QDir(target.path()).filePath("classes.json"));
    const QJsonArray classes = readArray(classesText);
    EXPECT_EQ(values(classes, "code"), QStringList({"6A", "6B", "5A"}));
    EXPECT_EQ(values(classes, "nom"), QStringList({TrickyClass, "6ème B", "5ème A"}));
    EXPECT_TRUE(classesText.startsWith("[\r\n{\"code\" : \"6A\", \"nom\" : "));
    // For three records: one line break after [, two between records, one before ] and one after
    // it gives 5. With no records, the same layout gives the bytes checked in the empty-year test.
    EXPECT_EQ(classesText.count("\r\n"), 5); // one record per line

    const QJsonArray students = readArray(fileBytes(QDir(target.path()).filePath("students.json")));
    ASSERT_EQ(students.size(), 3);
    // The order M2, M1, M3 puts 6A before 5A, with ATANGANA before N'GUÉMA inside 6A; M4, of the
    // class without level, is absent.
    EXPECT_EQ(values(students, "matricule"), QStringList({"M2", "M1", "M3"}));
    const QJsonObject tricky = students.at(1).toObject();
    // Eight keys: matricule and the seven fields checked below.
    EXPECT_EQ(tricky.keys().size(), 8);
    EXPECT_EQ(tricky.value("nom").toString(), TrickyName);
    EXPECT_EQ(tricky.value("prenom").toString(), TrickyFirstName);
    // The stored date 2001-03-07 comes out as day/month/year.
    EXPECT_EQ(tricky.value("date_naissance").toString(), "07/03/2001");
    EXPECT_EQ(tricky.value("lieu_naissance").toString(), "Yaoundé");
    EXPECT_EQ(tricky.value("sexe").toString(), "F");
    EXPECT_EQ(tricky.value("classe").toString(), "6A");
    EXPECT_EQ(tricky.value("en_regle").toString(), "0");
    EXPECT_TRUE(messages.isEmpty());
}

// The lists are written both or neither: the service reads them together.
TEST_F(PhotoServiceExportTest, AListNamedByALinkIsNotWrittenThroughItAndTheOtherIsNotWrittenAlone)
{
    addSchool();
    QTemporaryDir elsewhere;
    const QString other = QDir(elsewhere.path()).filePath("garde.json");
    QFile kept(other);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("garde");
    kept.close();
    const QString link = QDir(target.path()).filePath("students.json");
    // students.json is a link to a file in another folder; the export must refuse it and also not
    // write classes.json.
    ASSERT_TRUE(QFile::link(other, link));

    TFormGenerateDataForORVANEPhotoFrame form;
    form.RadioGroupChoix->SetItemIndex(0);
    form.BitBtn1->click();
    EXPECT_EQ(messageTexts(), QStringList{"Le fichier " + link + " est un lien symbolique : rien n'est écrit à travers lui."});
    EXPECT_EQ(fileBytes(other), "garde");
    // Only the link remains in the folder, which shows that classes.json was never created.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"students.json"});
}

TEST_F(PhotoServiceExportTest, TheBodyIsBuiltWithoutAWindowAndParsesWhole)
{
    addSchool();
    // RequestBody is built with no form, from the same year data.
    const QByteArray text = PhotoServiceData().RequestBody();
    QJsonParseError error;
    const QJsonObject body = QJsonDocument::fromJson(text, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.constData();
    // QJsonObject::keys is sorted, so this checks that exactly these two keys exist.
    EXPECT_EQ(body.keys(), QStringList({"classes", "students"}));
    EXPECT_EQ(values(body.value("classes").toArray(), "code"), QStringList({"6A", "6B", "5A"}));
    EXPECT_EQ(values(body.value("students").toArray(), "nom"), QStringList({"ATANGANA", TrickyName, "ABENA"}));
    // The posted body is a single line, unlike the saved files with their CRLF layout.
    EXPECT_FALSE(text.contains('\n'));
}

TEST_F(PhotoServiceExportTest, AnEmptyYearGivesEmptyArraysAndACancelledFolderWritesNothing)
{
    TFormGenerateDataForORVANEPhotoFrame form;
    form.RadioGroupChoix->SetItemIndex(0);
    // An empty folder stands for a cancelled dialog; nothing may be written.
    chosenFolder.clear();
    form.BitBtn1->click();
    EXPECT_TRUE(QDir(target.path()).entryList(QDir::Files).isEmpty());

    chosenFolder = target.path();
    form.BitBtn1->click();
    EXPECT_EQ(fileBytes(QDir(target.path()).filePath("classes.json")), "[\r\n\r\n]\r\n");
    EXPECT_EQ(fileBytes(QDir(target.path()).filePath("students.json")), "[\r\n\r\n]\r\n");

    // A folder that does not exist makes the write fail with a single error message.
    chosenFolder = QDir(target.path()).filePath("absent");
    form.BitBtn1->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.startsWith("Impossible d'écrire le fichier")) << messages[0].text.toStdString();
}

TEST_F(PhotoServiceExportTest, TheChoiceSwitchesTheButtonAndTheAccountFields)
{
    TFormGenerateDataForORVANEPhotoFrame form;
    // The form opens on the online choice, with a URL ending in the service path.
    EXPECT_EQ(form.RadioGroupChoix->ItemIndex(), 1);
    EXPECT_TRUE(form.EditURL->text().startsWith("https://"));
    EXPECT_TRUE(form.EditURL->text().endsWith("/api/zukshot/pushschooldata"));
    EXPECT_EQ(form.EditPassword->echoMode(), QLineEdit::Password);

    form.RadioGroupChoix->SetItemIndex(0);
    EXPECT_EQ(form.BitBtn1->text(), "Enregistrer");
    EXPECT_FALSE(form.EditURL->isEnabled());
    EXPECT_FALSE(form.EditLogin->isEnabled());
    EXPECT_FALSE(form.EditPassword->isEnabled());

    form.RadioGroupChoix->SetItemIndex(1);
    EXPECT_EQ(form.BitBtn1->text(), "Envoyer");
    EXPECT_TRUE(form.EditURL->isEnabled() && form.EditLogin->isEnabled() && form.EditPassword->isEnabled());
}

TEST_F(PhotoServiceExportTest, TheMenuCommandOpensTheFormOnTheOnlineChoiceWithEmptyAccount)
{
    RegisterPhotoServiceCommands(*accueil);
    QString className;
    QString caption;
    bool emptyAccount = false;
    int choice = -1;
    // The callback inspects the form when the menu command opens it.
    onNextForm([&](QDialog& dialog) {
        auto& form = dynamic_cast<TFormGenerateDataForORVANEPhotoFrame&>(dialog);
        className = QString::fromLatin1(form.metaObject()->className());
        caption = form.windowTitle();
        emptyAccount = form.EditLogin->text().isEmpty() && form.EditPassword->text().isEmpty();
        choice = form.RadioGroupChoix->ItemIndex();
    });
    accueil->RunMenuCommand("GnrerlesdonnespourORVANEPhoto1");
    EXPECT_EQ(className, "TFormGenerateDataForORVANEPhotoFrame");
    EXPECT_EQ(caption, "ORVANE Calvorine 2019 - Génération des données pour ORVANE Photo");
    EXPECT_TRUE(emptyAccount);
    EXPECT_EQ(choice, 1);
}

TEST_F(PhotoServiceExportTest, TheListsArePostedWithTheHeadersAndTheBasicAuthorisation)
{
    addSchool();
    LocalHttpsServer server(trusted);
    server.Reply(200, R"({"code":"0","errormsg":""})");
    // The URL and login are padded with spaces and are trimmed before use, while the password is
    // kept as typed; its é is UTF-8 encoded before base64.
    send("  " + server.Url() + " ", "  ecole ", "mot de passe é");

    ASSERT_EQ(server.Requests().size(), 1);
    const LocalHttpsServer::Request& request = server.Requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/zukshot/pushschooldata");
    EXPECT_EQ(request.headers.value("accept"), "application/json; charset=utf-8");
    EXPECT_EQ(request.headers.value("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(request.headers.value("authorization"),
              "Basic " + QStringLiteral("ecole:mot de passe é").toUtf8().toBase64());

    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // The body reuses the files' record spacing inside one object.
    EXPECT_TRUE(request.body.startsWith("{\"classes\":[{\"code\" : \"6A\""));
    EXPECT_EQ(values(body.value("classes").toArray(), "nom"), QStringList({TrickyClass, "6ème B", "5ème A"}));
    EXPECT_EQ(values(body.value("students").toArray(), "prenom"), QStringList({"Éric", TrickyFirstName, "Paul"}));

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Plain);
    EXPECT_EQ(messages[0].text, Success);
    // The password reaches neither the journal nor a message.
    EXPECT_EQ(count("journal"), 0);
}

TEST_F(PhotoServiceExportTest, EachReplyGivesItsMessageWithTheRealStatus)
{
    const struct {
        int status;
        QByteArray body;
        MessageKind kind;
        QString text;
    } cases[] = {
        {200, R"({"code":0,"errormsg":null})", MessageKind::Plain, Success},
        {200, R"({"code":12,"errormsg":"Ecole inconnue"})", MessageKind::Error,
         "Une erreur est survenue pendant l'envoie de la liste des classe.\r\nEcole inconnue"},
        {200, "pas du json", MessageKind::Error, ConnectionFailure},
        {200, R"({"code":"0"})", MessageKind::Error, ConnectionFailure},
        {201, "cree", MessageKind::Warning,
         "Une erreur 201 est survenue.\r\nVeuillez vérifier/contacter votre fournisseur.\r\n201\r\ncree"},
        // A refused login or password sends the user to his connection settings, not to the supplier.
        {401, "identifiants refusés", MessageKind::Error, ConnectionFailure},
        {403, "interdit", MessageKind::Warning,
         "Une erreur 403 est survenue.\r\nVeuillez vérifier/contacter votre fournisseur.\r\n403\r\ninterdit"},
        {500, "panne du serveur", MessageKind::Warning,
         "Une erreur 500 est survenue.\r\nVeuillez vérifier/contacter votre fournisseur.\r\n500\r\npanne du serveur"},
    };
    LocalHttpsServer server(trusted);
    for (const auto& reply : cases) {
        messages.clear();
        server.Reply(reply.status, reply.body);
        send(server.Url());
        ASSERT_EQ(messages.size(), 1) << reply.status;
        EXPECT_EQ(messages[0].kind, reply.kind) << reply.status << " " << reply.body.constData();
        EXPECT_EQ(messages[0].text, reply.text) << reply.status << " " << reply.body.constData();
        EXPECT_FALSE(messages[0].text.contains("secret"));
    }
    // Every case reached the server, so the messages come from real replies.
    EXPECT_EQ(server.Requests().size(), int(std::size(cases)));
}

TEST_F(PhotoServiceExportTest, AServerWhoseCertificateIsNotTrustedReceivesNothing)
{
    LocalHttpsServer impostor(TestCertificates::Issue("Autorite inconnue"));
    impostor.Reply(200, R"({"code":"0","errormsg":""})");
    send(impostor.Url());

    // The connection is opened but no request is sent, because the impostor's authority is not
    // trusted.
    EXPECT_EQ(impostor.Connections(), 1);
    EXPECT_TRUE(impostor.Requests().isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].text, ConnectionFailure);

    // Trusted when the test says so: the same certificates then carry the lists.
    LocalHttpsServer server(trusted);
    server.Reply(200, R"({"code":"0","errormsg":""})");
    send(server.Url());
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(PhotoServiceExportTest, PlainHttpAndAnEmptyLoginAreRefusedBeforeAnyConnection)
{
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    const QString port = QString::number(plain.serverPort());
    for (const QString& address : {"http://127.0.0.1:" + port + "/api/zukshot/pushschooldata",
                                   "127.0.0.1:" + port + "/api/zukshot/pushschooldata", QStringLiteral("https://"),
                                   QString()}) {
        messages.clear();
        send(address);
        ASSERT_EQ(messages.size(), 1) << address.toStdString();
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages[0].text.startsWith("Adresse refusée : elle doit commencer par https://"));
    }

    LocalHttpsServer server(trusted);
    messages.clear();
    // A login of spaces counts as empty once trimmed.
    send(server.Url(), "   ");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Plain);
    EXPECT_EQ(messages[0].text, "Veuillez saisir le nom de l'utilisateur");

    // Processing events lets any attempted connection reach the plain server before it is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(plain.hasPendingConnections());
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(PhotoServiceExportTest, AnEmptyPasswordIsSentAsTheLoginAndAColon)
{
    // An empty password still gives the login followed by a colon.
    EXPECT_EQ(PhotoServiceUpload::Authorization("ecole", ""), "Basic " + QByteArray("ecole:").toBase64());
    LocalHttpsServer server(trusted);
    server.Reply(200, R"({"code":"0","errormsg":""})");
    send(server.Url(), "ecole", "");
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests().first().headers.value("authorization"), "Basic ZWNvbGU6");
    const QJsonObject body = QJsonDocument::fromJson(server.Requests().first().body).object();
    // Without addSchool the year is empty, so both arrays are posted empty.
    EXPECT_TRUE(body.value("classes").toArray().isEmpty());
    EXPECT_TRUE(body.value("students").toArray().isEmpty());
}

} // namespace
