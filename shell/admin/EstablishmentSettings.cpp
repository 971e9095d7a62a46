/*
 * Reads, checks and writes the year's single configuration row, which holds the establishment's
 * identity. CheckMessages gathers every problem in the typed texts into one text, which is empty
 * when all rules pass. Save then writes inside a SaveCall. It guards against a change stored
 * elsewhere since the form's read and checks the shown texts as names. It then makes sure a row
 * exists, updates every saved column together with the logo and signature, and copies the result
 * to IdentityParameters.
 */
#include "shell/admin/EstablishmentSettings.h"
#include "data/KVDataModuleU.h"
#include "data/RecordChangedElsewhere.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "shell/admin/IdentityParameters.h"

namespace {

// A column missing from texts counts as blank, because value gives an empty string.
bool isBlank(const QHash<QString, QString>& texts, const char* column)
{
    return texts.value(QLatin1String(column)).trimmed().isEmpty();
}

bool isAge(const QString& column)
{
    return column == QLatin1String("age_min") || column == QLatin1String("age_max");
}

bool agesAreValid(const QHash<QString, QString>& texts)
{
    bool minimumOk = false;
    bool maximumOk = false;
    const int minimum = texts.value(QStringLiteral("age_min")).toInt(&minimumOk);
    const int maximum = texts.value(QStringLiteral("age_max")).toInt(&maximumOk);
    // Both ages must parse and be positive, with the maximum strictly higher: 3 and 6 pass, while
    // 6 and 6, or a text that is not a number, fail.
    return minimumOk && maximumOk && minimum > 0 && maximum > 0 && maximum > minimum;
}

} // namespace

const QStringList& EstablishmentSettings::SavedTextColumns()
{
    // nom_fr is not in this list, so Save never changes the French name; the ages are listed too
    // but are stored as integers.
    static const QStringList columns = {
        "nom_en",         "devise_fr",     "devise_en",          "boite_postale",
        "civilite_responsable", "nom_responsable", "prefixe_qualite_responsable",
        "qualite_responsable", "localisation", "telephone",      "fax",
        "adresse",        "ville",         "prefixe_region",     "region",
        "region_en",      "prefixe_departement", "departement", "departement_en",
        "age_min",        "age_max",       "code_etablissement", "code_centre",
    };
    return columns;
}

SqlResult EstablishmentSettings::Read()
{
    return KVDataModule->Year().run(QStringLiteral(
        "SELECT id, nom_fr, nom_en, devise_fr, devise_en, civilite_responsable,code_etablissement,"
        "code_centre, \n"
        "nom_responsable, prefixe_qualite_responsable, qualite_responsable, signature_responsable, \n"
        "boite_postale, telephone, fax, adresse, localisation, ville, prefixe_region,\n"
        "region, region_en, prefixe_departement, departement, departement_en, "
        "prefixe_arrondissement,\n"
        "arrondissement, logo, age_min, age_max FROM configuration"));
}

// Every failed rule adds one line, and the lines are joined by CRLF; an empty result means the
// texts may be saved. A blank session adds both the required message and the format message.
QString EstablishmentSettings::CheckMessages(const QHash<QString, QString>& texts,
                                             const QString& session)
{
    QStringList messages;
    if (isBlank(texts, "devise_fr") || isBlank(texts, "devise_en"))
        messages.append(QStringLiteral("La dévise de l'établissement est obligatoire."));
    if (isBlank(texts, "localisation"))
        messages.append(QStringLiteral("La localisation de l'établissement est obligatoire."));
    if (isBlank(texts, "telephone"))
        messages.append(
            QStringLiteral("Le numéro de téléphone de l'établissement est obligatoire."));
    if (isBlank(texts, "adresse"))
        messages.append(messages.isEmpty()
                            ? QStringLiteral("L'adressee de l'établissement est obligatoire.")
                            : QStringLiteral("L'adresse de l'établissement est obligatoire."));
    if (session.trimmed().isEmpty())
        messages.append(QStringLiteral("La session est obligatoire."));
    if (isBlank(texts, "ville"))
        messages.append(QStringLiteral("La Ville est obligatoire."));
    if (!agesAreValid(texts))
        messages.append(QStringLiteral(
            "Age minimal et/ou maximal incorrect. L'âge doit être supérieur à 0 et l'âge maximal "
            "doit être strictement supérieur à l'âge minimal."));
    if (!CheckSession(session))
        messages.append(
            QStringLiteral("Session incorrecte. Entrer une valeure au format YYYY/YYYY."));
    return messages.join(QStringLiteral("\r\n"));
}

bool EstablishmentSettings::CheckSession(const QString& session)
{
    // A session is nine characters: two four-character numbers around a slash, where the second
    // number is exactly one above the first.
    if (session.size() != 9 || session.at(4) != QLatin1Char('/'))
        return false;
    bool firstOk = false;
    bool secondOk = false;
    const int first = session.left(4).toInt(&firstOk);
    const int second = session.mid(5, 4).toInt(&secondOk);
    return firstOk && secondOk && second - first == 1;
}

std::optional<RecordAsRead> EstablishmentSettings::ReadAsStored()
{
    // The row is read with the columns Save writes plus the logo and the signature, and this is
    // the record Save's Replacing is given.
    return RecordAsRead::FindOnlyRow(
        QStringLiteral("configuration"), Subject, true,
        SavedTextColumns() + QStringList{QStringLiteral("logo"), QStringLiteral("signature_responsable")});
}

void EstablishmentSettings::Save(const QString& login, const QHash<QString, QString>& texts, const QByteArray& logo,
                                 const QByteArray& signature, const std::optional<RecordAsRead>& read)
{
    SaveCall(Write::EstablishmentIdentity, login).Run([&](GuardedWrite& guard) {
        if (read) {
            // With a row as read, the guard is given that record, so a change stored elsewhere
            // since the read is not overwritten.
            guard.Replacing(*read);
        } else {
            // The form found no row: another desk's first save since is not
            // written over.
            guard.Checking([] {
                if (ReadAsStored())
                    throw RecordChangedElsewhere(RecordAsRead::ChangedElsewhere(Subject));
            });
        }
        // Each text as every name is: one that would show as another (a
        // direction override turning "LOOHCS" about) is refused.
        QStringList shown;
        for (const QString& column : SavedTextColumns()) {
            // Ages are numbers, so only the text columns go through the name check.
            if (!isAge(column))
                shown.append(texts.value(column));
        }
        guard.Named(shown).Enter();
        QStringList assignments;
        QVariantList values;
        for (const QString& column : SavedTextColumns()) {
            assignments.append(column + QStringLiteral(" = ?"));
            const QString text = texts.value(column);
            const QString trimmed = text.trimmed();
            // Ages go in through toInt, which gives 0 for text that does not parse, so
            // CheckMessages must have passed first. For other columns, the empty literal replaces
            // a null trimmed text, which would otherwise be bound as SQL NULL.
            if (isAge(column))
                values.append(text.toInt());
            else // blank texts are stored empty, never NULL
                values.append(trimmed.isNull() ? QStringLiteral("") : trimmed);
        }
        assignments << QStringLiteral("logo = ?") << QStringLiteral("signature_responsable = ?");
        values << logo << signature;
        // The table holds the establishment's one row; the first-run wizard makes
        // it, but a save on a year without it must not report success for nothing.
        KVDataModule->Year().run(QStringLiteral(
            "INSERT INTO configuration (nom_fr) SELECT '' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM configuration)"));
        // The insert above adds an empty row only when the table has none, so this UPDATE, which
        // has no WHERE, finds a row to change.
        KVDataModule->Year().run(
            QStringLiteral("UPDATE configuration\nSET ") + assignments.join(QStringLiteral(",\n")),
            values);
        // The identity parameters are copied from the row just written, inside the same guarded
        // write.
        IdentityParameters::CopyFromConfiguration();
    });
}
