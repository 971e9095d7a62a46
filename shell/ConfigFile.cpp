/*
 * Finds the configuration file from the arguments, the environment or a fixed path, and reads its
 * database section, each value deciphered.
 */
#include "shell/ConfigFile.h"
#include "data/text/StringUtils.h"

#include <QSettings>

QString ConfigFilePath(const QStringList& arguments)
{
    const QString option = QStringLiteral("--config");
    // Index 0 is skipped as the program's own name; the first match wins, and a trailing
    // "--config" with no value is ignored.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option && i + 1 < arguments.size())
            return arguments[i + 1];
        if (arguments[i].startsWith(option + QLatin1Char('=')))
            return arguments[i].mid(option.size() + 1);
    }
    const QString setting = qEnvironmentVariable("ORVANE_CONFIG");
    if (!setting.isEmpty())
        return setting;
    return QStringLiteral("/etc/orvane/config_orvane.ini");
}

ConfigFileValues ReadConfigFile(const QString& path)
{
    QSettings file(path, QSettings::IniFormat);
    // The passphrase is read once and used for all five keys.
    const QString passphrase = SystemPassphrase();
    const auto read = [&](const char* key) {
        return DecryptWithPassphrase(
            file.value(QStringLiteral("database/") + QLatin1String(key)).toString(), passphrase);
    };
    return {read("name"), read("server"), read("port"), read("user"), read("password")};
}
