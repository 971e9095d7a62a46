#pragma once

#include <QString>
#include <QStringList>

// The connection values of the configuration file prepared when the database
// server is installed (section "database"), deciphered.
struct ConfigFileValues {
    QString name;     // the central database
    QString server;
    QString port;
    QString user;
    QString password;
};

// Where the configuration file is: "--config PATH" (or "--config=PATH") among
// the program's arguments, else the setting ORVANE_CONFIG, else
// /etc/orvane/config_orvane.ini.
QString ConfigFilePath(const QStringList& arguments);

// Reads and deciphers the five keys with the system passphrase; a missing key
// reads as an empty text. The file is only read.
ConfigFileValues ReadConfigFile(const QString& path);
