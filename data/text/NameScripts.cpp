#include "data/text/NameScripts.h"

#include <QList>

namespace {

QString codeOf(char32_t c)
{
    return QStringLiteral("U+%1").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

QString letter(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// "latine", or "latines" for several letters.
QString scriptName(QChar::Script script, bool several = false)
{
    const QString plural = several ? QStringLiteral("s") : QString();
    switch (script) {
    case QChar::Script_Cyrillic:
        return QStringLiteral("cyrillique") + plural;
    case QChar::Script_Greek:
        return QStringLiteral("grecque") + plural;
    default:
        return QStringLiteral("latine") + plural;
    }
}

// The scripts a reader takes for one another.
bool lookAlikeScript(QChar::Script script)
{
    return script == QChar::Script_Latin || script == QChar::Script_Cyrillic || script == QChar::Script_Greek;
}

// A word's letters of the look-alike scripts: the script it is read in
// (Latin when it holds any Latin letter, else that of its first letter) and
// its first letter of another one, 0 when there is none.
struct ScriptsOfWord {
    QChar::Script read = QChar::Script_Unknown;
    char32_t stray = 0;
};

ScriptsOfWord scriptsOf(const QList<uint>& word)
{
    ScriptsOfWord found;
    for (const uint c : word) {
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Latin || (found.read == QChar::Script_Unknown && lookAlikeScript(script)))
            found.read = script;
        if (found.read == QChar::Script_Latin)
            break;
    }
    for (const uint c : word) {
        const QChar::Script script = QChar::script(c);
        if (lookAlikeScript(script) && script != found.read) {
            found.stray = char32_t(c);
            break;
        }
    }
    return found;
}

// The words of a text: its runs of letters and accents.
QList<QList<uint>> words(const QString& text)
{
    QList<QList<uint>> found{{}};
    for (const uint c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        const bool inWord = QChar::isLetter(c) || category == QChar::Mark_NonSpacing
                            || category == QChar::Mark_SpacingCombining;
        if (inWord)
            found.last().append(c);
        else if (!found.last().isEmpty())
            found.append(QList<uint>());
    }
    return found;
}

// Whether a code or a login may hold the character: a sign of the keyboard
// (plain ASCII), or a Latin letter that is its own compatibility form.
bool codeCharacter(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return true;
    // The signs a French keyboard types beyond ASCII ("N°2"), which read as
    // nothing else.
    if (c == U'\u00B0' || c == U'\u00A3' || c == U'\u00A7' || c == U'\u00A4')
        return true;
    const QString character = letter(c);
    return QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin
           && character.normalized(QString::NormalizationForm_KC) == character;
}

} // namespace

QString NameScripts::MixedScriptRefusal(const QString& text)
{
    for (const QList<uint>& word : words(text)) {
        const ScriptsOfWord scripts = scriptsOf(word);
        if (scripts.stray == 0)
            continue;
        return QStringLiteral("« %1 » mêle dans un même mot des lettres %2 et la lettre %3 « %4 » (%5) : il se "
                              "lirait comme un autre nom. Rien n'a été enregistré ; retapez ce mot au clavier "
                              "dans une seule écriture puis enregistrez de nouveau.")
            .arg(text.trimmed(), scriptName(scripts.read, true), scriptName(QChar::script(scripts.stray)), letter(scripts.stray),
                 codeOf(scripts.stray));
    }
    return {};
}

QString NameScripts::CodeRefusal(const QString& code)
{
    for (const uint c : code.normalized(QString::NormalizationForm_C).toUcs4()) {
        if (codeCharacter(char32_t(c)))
            continue;
        const QString character = letter(char32_t(c));
        const QString compatible = character.normalized(QString::NormalizationForm_KC);
        // A fullwidth or mathematical letter, a roman numeral, a ligature:
        // the plain text it stands for, named in the message.
        const QString standsFor = compatible != character
                                      ? QStringLiteral(", une autre forme de « %1 »").arg(compatible)
                                      : QString();
        return QStringLiteral("Le code « %1 » contient « %2 » (%3%4), qui n'est ni une lettre latine, ni un chiffre "
                              "de 0 à 9, ni un signe du clavier (tiret -, apostrophe ', barre /...) : un code se lit "
                              "et se compare tel quel. Rien n'a été enregistré ; retapez-le au clavier puis "
                              "enregistrez de nouveau.")
            .arg(code.trimmed(), character, codeOf(char32_t(c)), standsFor);
    }
    return {};
}

QString NameScripts::ShownCode(const QString& code)
{
    QString shown;
    for (const uint c : code.toUcs4()) {
        shown += letter(char32_t(c));
        if (!codeCharacter(char32_t(c)))
            shown += QLatin1Char('[') + codeOf(char32_t(c)) + QLatin1Char(']');
    }
    return shown;
}
