/*
 * Sets up the administration tests on top of the shell fixture and gives them helpers that read
 * and write the year's database. SetUp selects the year, logs in as admin with archive editing
 * allowed and registers the administration commands, so it must run before any helper. runCommand
 * opens a form through the menu and checks that the driver consumed exactly the forms it had
 * queued. The other helpers read journal lines, passwords and text parameters, insert a parameter
 * row, and write a BMP file padded to a chosen size.
 */
#include "shell/admin/AdministrationFixture.h"
#include "shell/AccueilU.h"
#include "shell/AdministrationCommands.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

void AdministrationFixture::SetUp()
{
    ShellFixture::SetUp();
    accueil->SetYear(Year, true);
    accueil->Login = QStringLiteral("admin");
    accueil->CanEditArchive = true;
    RegisterAdministrationCommands(*accueil);
}

void AdministrationFixture::runCommand(const QString& itemName)
{
    accueil->RunMenuCommand(itemName);
    EXPECT_EQ(driver.pending(), 0) << "a form expected by the test did not open";
    EXPECT_EQ(driver.unexpected, 0) << "a form opened that the test did not expect";
}

QStringList AdministrationFixture::journalLines()
{
    const SqlResult rows = journal();
    QStringList lines;
    for (int row = 0; row < rows.size(); ++row) {
        // Every journal row must belong to the database administration domain; the check runs once
        // per row, so an empty journal passes it.
        EXPECT_EQ(rows.text(row, "domaine"), "Administration de la Base de donnees");
        lines.append(rows.text(row, "utilisateur") + " | " + rows.text(row, "libelle") + " | "
                     + rows.text(row, "operation"));
    }
    return lines;
}

QString AdministrationFixture::passwordOf(const QString& login)
{
    return year("SELECT pass FROM utilisateur WHERE login = ?", {login}).text("pass");
}

QString AdministrationFixture::parameterValue(const QString& nom)
{
    return year("SELECT valeur_text FROM parametres WHERE nom = ?", {nom}).text("valeur_text");
}

void AdministrationFixture::addParameter(const QString& nom, const QString& valeur,
                                         const QString& type, const QString& description,
                                         const QString& display)
{
    year("INSERT INTO parametres (nom, valeur_text, description, type_param, display) "
         "VALUES (?, ?, ?, ?, ?)",
         {nom, valeur.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(valeur),
          description, type, display});
}

QString AdministrationFixture::bitmapFile(const QString& name, qint64 size)
{
    // A 4×4 red image keeps the encoded BMP small, so most requested sizes are reached by padding,
    // and readers can check the top-left pixel is red.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    // Bytes after the pixels are ignored by readers: they only make the file as large as wanted.
    bytes.append(QByteArray(qMax<qint64>(0, size - bytes.size()), '\0'));
    // Example: size 300 pads the encoded bytes with zeros up to exactly 300, while size 0 makes
    // qMax clamp the negative difference, so the file is the bare encoded image.
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}
