/*
 * Holds the fixed list of identity parameters. Each entry gives a parametres key, the
 * configuration column it repeats, its type and its description. Covers checks a key against that
 * list. CopyFromConfiguration walks the list and writes each parameter from the first
 * configuration row on the year connection, so it has to run after that row is written, inside the
 * same transaction.
 */
#include "shell/admin/IdentityParameters.h"
#include "data/KVDataModuleU.h"

const QList<IdentityParameters::Parameter>& IdentityParameters::All()
{
    // A function-local static, built on the first call and returned by reference afterwards. The
    // type chooses which parametres column receives the value: "IM" entries are pictures and the
    // "CH" entries are text.
    static const QList<Parameter> parameters = {
        {"ORVANE_SCHOOL_NAME_EN", "nom_en", "CH", "Nom de l'établissement en anglais"},
        {"ORVANE_SCHOOL_DEVISE_FR", "devise_fr", "CH", "Devise de l'établissement en français"},
        {"ORVANE_SCHOOL_DEVISE_EN", "devise_en", "CH", "Devise de l'établissement en anglais"},
        {"ORVANE_SCHOOL_POBOX", "boite_postale", "CH", "Boîte postale de l'établissement"},
        {"ORVANE_SCHOOL_PHONE_NUMBER", "telephone", "CH", "Téléphone de l'établissement"},
        {"ORVANE_SCHOOL_CITY", "ville", "CH", "Ville de l'établissement"},
        {"ORVANE_SCHOOL_LOCATION", "localisation", "CH", "Localisation de l'établissement"},
        {"ORVANE_SCHOOL_REGION_PREFIX", "prefixe_region", "CH", "Préfixe de la région (du, de, de la, de l')"},
        {"ORVANE_SCHOOL_REGION_FR", "region", "CH", "Région de l'établissement"},
        {"ORVANE_SCHOOL_DIVISION_PREFIX", "prefixe_departement", "CH",
         "Préfixe du département (du, de, de la, de l', des)"},
        {"ORVANE_CHIEF_CIVILITY", "civilite_responsable", "CH", "Civilité du responsable de l'établissement"},
        {"ORVANE_CHIEF_NAME", "nom_responsable", "CH", "Nom du responsable de l'établissement"},
        {"ORVANE_CHIEF_QUALITY", "qualite_responsable", "CH",
         "Qualité du responsable de l'établissement (Proviseur, Directeur, ...)"},
        {"ORVANE_CHIEF_QUALITY_PREFIX", "prefixe_qualite_responsable", "CH",
         "Préfixe de la qualité du responsable (Le, La, L')"},
        {"ORVANE_LOGO_ETABLISSEMENT", "logo", "IM", "Logo de l'établissement"},
        {"ORVANE_SIGNATURE_RESPONSABLE", "signature_responsable", "IM",
         "Signature du responsable de l'établissement"},
    };
    return parameters;
}

bool IdentityParameters::Covers(const QString& key)
{
    for (const Parameter& parameter : All()) {
        // Only the argument is trimmed, and the comparison ignores case, so " orvane_chief_name "
        // matches ORVANE_CHIEF_NAME.
        if (parameter.key.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void IdentityParameters::CopyFromConfiguration()
{
    // INSERT … SELECT inserts nothing when configuration has no row, so in that case the existing
    // parameters keep their old values. When the key already exists, only the value column is
    // overwritten.
    for (const Parameter& parameter : All()) {
        // "IM" parameters go to valeur_blob and every other type goes to valeur_text. Both the
        // insert and the update use that column.
        const QString value = parameter.type == QLatin1String("IM") ? QStringLiteral("valeur_blob")
                                                                     : QStringLiteral("valeur_text");
        // Both names come from the fixed list above, never from input. The
        // value is copied from the row itself, so the parameter holds exactly
        // what was stored there; description and display flag stay as they are.
        KVDataModule->Year().run(
            QStringLiteral("INSERT INTO parametres (nom, %1, description, type_param)\n"
                           "SELECT ?, C.%2, ?, ? FROM configuration C ORDER BY C.id LIMIT 1\n"
                           "ON DUPLICATE KEY UPDATE %1 = VALUES(%1)")
                .arg(value, parameter.column),
            {parameter.key, parameter.description, parameter.type});
    }
}
