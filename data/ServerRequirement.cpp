/*
 * Reads a MariaDB release from a VERSION() text, then compares it with the oldest supported; Check
 * raises what Refusal words, and an empty refusal means the server fits.
 */
#include "data/ServerRequirement.h"

#include <QRegularExpression>

QString MariaDbVersion::text() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

namespace ServerRequirement {

std::optional<MariaDbVersion> MariaDb(const QString& versionText)
{
    // MariaDB 10 and later announce themselves behind "5.5.5-" to clients
    // that would take the leading 10 for a version 1.
    static const QRegularExpression compatibilityPrefix(QStringLiteral("^5\\.5\\.5-(?=\\d)"));
    static const QRegularExpression release(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)"));
    QString text = versionText.trimmed();
    // The prefix goes only with a digit after it: "5.5.5-10.11.6-MariaDB" becomes
    // "10.11.6-MariaDB", which reads 10.11.6.
    text.remove(compatibilityPrefix);
    // A text without MariaDB gives none even when its number is readable.
    if (!text.contains(QStringLiteral("MariaDB"), Qt::CaseInsensitive))
        return std::nullopt;
    const QRegularExpressionMatch found = release.match(text);
    if (!found.hasMatch())
        return std::nullopt;
    return MariaDbVersion{found.captured(1).toInt(), found.captured(2).toInt(), found.captured(3).toInt()};
}

QString Refusal(const QString& versionText, const MariaDbVersion& oldest)
{
    const std::optional<MariaDbVersion> version = MariaDb(versionText);
    // The defaulted comparison orders major, then minor, then patch: 10.11.6 passes against 10.3.4
    // since 11 is above 3.
    if (version && *version >= oldest)
        return {};
    const QString shown = versionText.trimmed();
    // An empty text shows as "inconnue"; a text that names no MariaDB server is followed by the
    // note saying so.
    QString found = shown.isEmpty() ? QStringLiteral("inconnue") : shown;
    if (!version)
        found += QStringLiteral(" (ce n'est pas un serveur MariaDB)");
    return QStringLiteral("Ce serveur de base de données ne convient pas au programme.\r\n")
           + QStringLiteral("Version trouvée : ") + found + QStringLiteral(".\r\n")
           + QStringLiteral("Version nécessaire : MariaDB ") + oldest.text() + QStringLiteral(" ou plus récente.");
}

void Check(const QString& versionText, const MariaDbVersion& oldest)
{
    const QString refusal = Refusal(versionText, oldest);
    if (!refusal.isEmpty())
        throw UnsupportedServer(refusal);
}

} // namespace ServerRequirement
