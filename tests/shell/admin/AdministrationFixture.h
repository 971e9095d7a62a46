#pragma once

#include "shell/AccueilU.h"
#include "shell/ShellFixture.h"
#include "shell/Upassword.h"
#include "support/ModalDriver.h"

#include <QByteArray>
#include <QString>

// The main window logged in as "admin" in the active year 2011/2012, with the
// administration commands connected, and a driver for the forms they open.
class AdministrationFixture : public ShellFixture {
protected:
    void SetUp() override;

    // Opens the form of a menu item; actions queued on driver act on it.
    void runCommand(const QString& itemName);

    // The journal as (user, label, operation) lines, oldest first.
    QStringList journalLines();
    QString passwordOf(const QString& login);
    QString parameterValue(const QString& nom);
    void addParameter(const QString& nom, const QString& valeur, const QString& type,
                      const QString& description = QStringLiteral("Une description"),
                      const QString& display = QStringLiteral("1"));

    // A readable bitmap file of exactly `size` bytes (size >= 58).
    QString bitmapFile(const QString& name, qint64 size);

    ModalDriver driver;
};
