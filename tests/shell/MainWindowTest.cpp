/*
 * Unit tests for the main window's helpers and commands. They cover amount parsing, French long
 * dates, status panel widths, scrolling positions, config file lookup and deciphering, the
 * calculator command, the help command with and without its manual or a PDF reader, and the About
 * box. ScopedSetting sets an environment variable for one scope and then restores or removes it.
 * Message and modal-form handlers are installed around each command and cleared afterwards,
 * because they capture the test's locals.
 */
#include "data/text/StringUtils.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "shell/AccueilLayout.h"
#include "shell/AccueilU.h"
#include "shell/AmountText.h"
#include "shell/AProposU.h"
#include "shell/tools/CalculatorCommand.h"
#include "shell/ConfigFile.h"
#include "shell/FrenchDate.h"
#include "shell/ProgramExit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one scope.
class ScopedSetting {
public:
    // Records the old value and whether the variable existed before overwriting it, so the
    // destructor can tell "unset" from "set to empty".
    ScopedSetting(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedSetting()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

TEST(MainWindowTest, ThousandsSeparatorsAreRemovedOnlyBeforeADecimalTail)
{
    // Spaces and dots both count as grouping; a number written without grouping comes back
    // unchanged, with or without decimals.
    const QList<std::pair<QString, QString>> cases = {
        {"12 345 678,00", "12345678,00"}, {"1 234,00", "1234,00"},  {"-1 234,00", "-1234,00"},
        {"345,00", "345,00"},             {"1234567,00", "1234567,00"}, {"1234567", "1234567"},
        {"1.000.000,50", "1000000,50"},
    };
    for (const auto& [typed, read] : cases)
        EXPECT_EQ(RemoveThousandsSeparators(typed), read) << typed.toStdString();
}

TEST(MainWindowTest, DateIsWrittenInFrenchWords)
{
    EXPECT_EQ(FrenchLongDate(QDate(2019, 3, 3)), "Dimanche le, 3 Mars 2019");
    EXPECT_EQ(FrenchLongDate(QDate(2019, 2, 4)), "Lundi le, 4 Février 2019");
    EXPECT_EQ(FrenchLongDate(QDate(2020, 8, 15)), "Samedi le, 15 Août 2020");
}

TEST(MainWindowTest, StatusPanelsShareTheWindowWidth)
{
    // For a 1085-pixel window the four panels take 400 + 300 + 265 + 50 = 1015 pixels.
    EXPECT_EQ(StatusPanelWidths(1085), QList<int>({400, 300, 265, 50}));
}

TEST(MainWindowTest, ScrollingLinesComeBackFromTheOtherSide)
{
    // Each call moves 15 pixels: 500 becomes 485 leftward and 515 rightward.
    EXPECT_EQ(NextLeftwardPosition(500, 300, 1000), 485);
    EXPECT_EQ(NextLeftwardPosition(-155, 300, 1000), 1000); // passed behind the side shape
    EXPECT_EQ(NextRightwardPosition(500, 300, 1000), 515);
    // Past the right edge the line starts again at -170, on the left side.
    EXPECT_EQ(NextRightwardPosition(990, 300, 1000), -170);
}

TEST(MainWindowTest, ConfigurationFileIsFoundByOptionThenSettingThenDefault)
{
    {
        ScopedSetting setting("ORVANE_CONFIG", "/srv/setting.ini");
        // Both the "--config path" and "--config=path" forms win over the variable.
        EXPECT_EQ(ConfigFilePath({"orvane", "--config", "/tmp/a.ini"}), "/tmp/a.ini");
        EXPECT_EQ(ConfigFilePath({"orvane", "--config=/tmp/b.ini"}), "/tmp/b.ini");
        EXPECT_EQ(ConfigFilePath({"orvane"}), "/srv/setting.ini");
    }
    // Unset explicitly so the default is checked even if the variable was set before the test
    // began.
    qunsetenv("ORVANE_CONFIG");
    EXPECT_EQ(ConfigFilePath({"orvane"}), "/etc/orvane/config_orvane.ini");
}

TEST(MainWindowTest, ConfigurationValuesAreDecipheredWithThePassphraseSetting)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("config.ini");
    // ReadConfigFile must find the same passphrase that the values were encrypted with.
    ScopedSetting passphrase("ORVANE_PASSPHRASE", "autre phrase");
    {
        // The inner scope destroys QSettings, which writes the file before ReadConfigFile opens
        // it.
        QSettings file(path, QSettings::IniFormat);
        file.setValue("database/name", EncryptWithPassphrase("orvane", "autre phrase"));
        file.setValue("database/server", EncryptWithPassphrase("db.ecole", "autre phrase"));
        file.setValue("database/port", EncryptWithPassphrase("3306", "autre phrase"));
        // The password contains '=', '/' and '+' to check that such characters survive encryption
        // and reading back.
        file.setValue("database/password", EncryptWithPassphrase("p@ss=1/+", "autre phrase"));
    }
    const ConfigFileValues values = ReadConfigFile(path);
    EXPECT_EQ(values.name, "orvane");
    EXPECT_EQ(values.server, "db.ecole");
    EXPECT_EQ(values.port, "3306");
    EXPECT_EQ(values.user, ""); // a missing key reads as empty
    EXPECT_EQ(values.password, "p@ss=1/+");
}

TEST(MainWindowTest, CalculatorIsTheSettingWhenGiven)
{
    ScopedSetting setting("ORVANE_CALCULATOR", "/opt/calc/bin/calc");
    EXPECT_EQ(CalculatorCommand(), "/opt/calc/bin/calc");
}

TEST(MainWindowTest, MissingHelpDocumentIsAnnounced)
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QList<MessageRequest> messages;
    MessageDialogs::SetAnswerer([&](const MessageRequest& r) {
        messages.append(r);
        return MessageAnswer::Ok;
    });
    TAccueil window;
    // The temporary folder is empty, so the manual is missing and exactly one warning is expected.
    window.AideMenuItemClick();
    MessageDialogs::SetAnswerer({});
    // The folder is restored before ASSERT_EQ, which returns from the test on failure.
    QDir::setCurrent(previous);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages[0].text, "Le fichier d'aide  \"Calvorine manual.pdf\" est introuvable.");
}

TEST(MainWindowTest, HelpWithoutAPdfReaderSaysSoAndWhereTheManualIs)
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QFile manual("Calvorine manual.pdf");
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    const QString path = QFileInfo(manual).absoluteFilePath();
    QList<MessageRequest> messages;
    MessageDialogs::SetAnswerer([&](const MessageRequest& r) {
        messages.append(r);
        return MessageAnswer::Ok;
    });
    TAccueil window;
    QList<QUrl> opened;
    // The first click finds a reader and the second does not; both must hand over the same
    // absolute file URL.
    for (const bool readerPresent : {true, false}) {
        // Replaces the real opener; the bool it returns tells the command whether a reader took
        // the file.
        window.OpenDocument = [&](const QUrl& url) {
            opened.append(url);
            return readerPresent;
        };
        window.AideMenuItemClick();
    }
    MessageDialogs::SetAnswerer({});
    QDir::setCurrent(previous);
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
    // Opened by the reader: nothing to say. Without one, the user learnt only
    // that "une erreur est survenue".
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_FALSE(messages[0].text.contains("Une erreur est survenue"));
    EXPECT_EQ(messages[0].text, "Aucun programme de ce poste n'ouvre les fichiers PDF : le manuel ne peut pas être "
                                "affiché.\r\nLe manuel se trouve dans le fichier :\r\n"
                                    + path);
}

TEST(MainWindowTest, AboutBoxShowsTheVersionRightOfTheLogoWhateverItsWidth)
{
    // Two widths show that the label follows the logo's right edge rather than a fixed position.
    for (int width : {120, 292}) {
        TAPropos box;
        QPixmap logo(width, 80);
        logo.fill(Qt::blue);
        box.SetPicture(logo);
        box.LabelVersion->setText("2019.0.8");
        box.show();
        EXPECT_EQ(box.Image1->width(), width);
        EXPECT_EQ(box.LabelVersion->x(), box.Image1->x() + width);
        box.close();
    }
}

TEST(MainWindowTest, AboutCommandShowsTheProductLogoAndVersion)
{
    TAccueil window;
    EXPECT_FALSE(window.Photo->pixmap().isNull());
    QString version;
    QSize logo;
    // The cast to a reference throws std::bad_cast if any other form is shown; returning 0 closes
    // the box.
    SetModalFormHandler([&](QDialog& form) {
        auto& box = dynamic_cast<TAPropos&>(form);
        version = box.LabelVersion->text();
        logo = box.Image1->pixmap().size();
        return 0;
    });
    window.MenuItem("MenuItemAPropos")->trigger();
    SetModalFormHandler({});
    EXPECT_EQ(version, "2019.0.8");
    EXPECT_EQ(logo, QSize(292, 117));
}

} // namespace
