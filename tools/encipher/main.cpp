// Enciphers (or, with -d, deciphers) each argument with the program's
// passphrase, one result per line: used to write configuration files.
#include "data/text/StringUtils.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList values = app.arguments().mid(1);
    const bool decipher = !values.isEmpty() && values.first() == QStringLiteral("-d");
    if (decipher)
        values.removeFirst();
    QTextStream out(stdout);
    for (const QString& value : values)
        out << (decipher ? DecryptWithPassphrase(value, SystemPassphrase())
                         : EncryptWithPassphrase(value, SystemPassphrase()))
            << '\n';
    return 0;
}
