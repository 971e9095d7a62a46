/*
 * Reads the establishment's identity row, either from the year connection's own database or from
 * the database of a given year code. The result is a record whose fields stay empty, with found
 * false, when the table holds no row. Both Read overloads only choose the table name. fromTable
 * writes the statement, copies each column to its field and turns the logo and signature blobs
 * into images.
 */
#include "data/EstablishmentRecord.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolYear.h"
#include "data/UnitParametres.h"

QString EstablishmentRecord::QualityWithPrefix(const QString& prefix, const QString& quality)
{
    // The comparison is exact: "l'" or "L' " still gets a space before the quality.
    return prefix == QStringLiteral("L'") ? prefix + quality : prefix + QLatin1Char(' ') + quality;
}

EstablishmentRecord EstablishmentRecord::Read()
{
    // The table name is unqualified, so the server looks it up in the database the year connection
    // works in.
    return fromTable(QStringLiteral("configuration"));
}

EstablishmentRecord EstablishmentRecord::Read(const QString& yearCode)
{
    // The code is the only text that becomes an identifier, and only through
    // YearDatabaseName, which refuses anything but a year code.
    return fromTable(QStringLiteral("`%1`.configuration").arg(YearDatabaseName(yearCode)));
}

EstablishmentRecord EstablishmentRecord::fromTable(const QString& table)
{
    // When the table holds several rows, the one with the lowest id is read.
    const SqlResult row = KVDataModule->Year().run(
        QStringLiteral("SELECT nom_fr, nom_en, devise_fr, devise_en, boite_postale, telephone, fax, adresse, "
                       "ville, localisation, civilite_responsable, nom_responsable, "
                       "prefixe_qualite_responsable, qualite_responsable, prefixe_region, region, region_en, "
                       "prefixe_departement, departement, departement_en, prefixe_arrondissement, "
                       "arrondissement, logo, signature_responsable\nFROM %1\nORDER BY id\nLIMIT 1")
            .arg(table));
    EstablishmentRecord record;
    if (row.isEmpty())
        return record;
    // Each column is read as text from the first row of the result.
    const auto text = [&row](const char* column) { return row.text(QString::fromLatin1(column)); };
    record.found = true;
    record.nomFr = text("nom_fr");
    record.nomEn = text("nom_en");
    record.deviseFr = text("devise_fr");
    record.deviseEn = text("devise_en");
    record.boitePostale = text("boite_postale");
    record.telephone = text("telephone");
    record.fax = text("fax");
    record.adresse = text("adresse");
    record.ville = text("ville");
    record.localisation = text("localisation");
    record.civiliteResponsable = text("civilite_responsable");
    record.nomResponsable = text("nom_responsable");
    record.prefixeQualiteResponsable = text("prefixe_qualite_responsable");
    record.qualiteResponsable = text("qualite_responsable");
    record.prefixeRegion = text("prefixe_region");
    record.region = text("region");
    record.regionEn = text("region_en");
    record.prefixeDepartement = text("prefixe_departement");
    record.departement = text("departement");
    record.departementEn = text("departement_en");
    record.prefixeArrondissement = text("prefixe_arrondissement");
    record.arrondissement = text("arrondissement");
    // TParametre::ImageFromBlob builds both images from the stored bytes, the same way for the
    // logo and for the signature.
    record.logo = TParametre::ImageFromBlob(row.value(QStringLiteral("logo")).toByteArray());
    record.signature = TParametre::ImageFromBlob(row.value(QStringLiteral("signature_responsable")).toByteArray());
    return record;
}
