/*
 * Reads and writes the options of a school year in that year's parameters table. Each row holds a
 * name, a description, a type code and its value in one of two columns: valeur_blob for image
 * parameters (type "IM") and valeur_text for every other type. Every read goes to the database,
 * through GetByNom or a single IN query, and nothing is kept between calls. Update first asks
 * GetByNom whether the name has a row, then sends an UPDATE or an INSERT that names only the value
 * column of the parameter's kind. Text values of the listed gateway keys are enciphered with the
 * system passphrase before they are written.
 */
#include "data/UnitParametres.h"
#include "data/EntitySupport.h"
#include "data/text/StringUtils.h"
#include "platform/sql/SqlRunner.h"

#include <QBuffer>

namespace {

// The text-message gateway's user name and password never reach the table in clear.
const QStringList encipheredKeys = {
    QStringLiteral("MEVROLUX_SMS_API_USER_NAME"),
    QStringLiteral("MEVROLUX_SMS_API_PASSWORD"),
};

// The year's parameters table, once the year is known to be given.
QString parametresTable(const QString& anneeScolaire)
{
    // The year is checked before it is used to build the table name, so a missing year is refused
    // before any SQL is written.
    Entity::CheckYear(anneeScolaire);
    return Entity::YearTable(anneeScolaire, QStringLiteral("parametres"));
}

bool isEnciphered(const QString& nom)
{
    // Keys compare without regard to case in the table, so they do here too.
    return encipheredKeys.contains(nom.trimmed(), Qt::CaseInsensitive);
}

// The picture saved as a bitmap; NULL when there is no picture.
QVariant blobValue(const QImage& image)
{
    if (image.isNull())
        return QVariant(QMetaType::fromType<QByteArray>());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The picture is always written as BMP, whatever format it came from. ImageFromBlob reads it
    // back with QImage::fromData, which detects the format from the bytes.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The column that holds a parameter's value, by its kind.
QString valueColumn(bool image)
{
    return image ? QStringLiteral("valeur_blob") : QStringLiteral("valeur_text");
}

QString insertStatement(const QString& table, bool image)
{
    return QStringLiteral("INSERT INTO %1(`nom`, `%2`, `description`, `type_param`)"
                          " VALUES (:nom, :%2, :description, :type_param)")
        .arg(table, valueColumn(image));
}

QString updateStatement(const QString& table, bool image)
{
    return QStringLiteral("UPDATE %1 SET `%2` = :%2, `description` = :description,"
                          " `type_param` = :type_param WHERE `nom` = :nom")
        .arg(table, valueColumn(image));
}

// The text a row gives as its value: none for a picture.
QString textValue(const SqlResult& rows, int row)
{
    return rows.text(row, "type_param") == TParametre::TypeImage ? QString() : rows.text(row, "valeur_text");
}

// The asked key a stored name answers, compared as the table compares keys
// (case ignored, trailing blanks too); empty when none.
QString askedKey(const QStringList& asked, const QString& stored)
{
    // Only trailing spaces are dropped; leading ones still count. For example, stored "Ecole_Nom
    // " trims to "Ecole_Nom", which matches the asked key "ECOLE_NOM" when case is ignored, so
    // "ECOLE_NOM" is returned.
    QString trimmed = stored;
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    for (const QString& key : asked) {
        if (key.compare(trimmed, Qt::CaseInsensitive) == 0)
            return key;
    }
    return {};
}

} // namespace

TParametre::TParametre(const QString& nom, const QString& valeurText, const QString& description,
                       const QString& typeParam)
    : Nom(nom), ValeurText(valeurText), Description(description), TypeParam(typeParam)
{
}

TParametre::TParametre(const QString& nom, const QString& description, const QString& typeParam,
                       const QImage& valeurBlob)
    : Nom(nom), ValeurBlob(valeurBlob), Description(description), TypeParam(typeParam)
{
}

TParametre::TParametre(const QString& nom, const QString& valeurText, const QString& description,
                       const QString& typeParam, const QImage& valeurBlob)
    : Nom(nom), ValeurText(valeurText), ValeurBlob(valeurBlob), Description(description),
      TypeParam(typeParam)
{
}

QImage TParametre::ImageFromBlob(const QByteArray& bytes)
{
    // No bytes (an empty or NULL blob) gives a null picture without trying to decode. Bytes that
    // QImage::fromData cannot decode also give a null picture.
    return bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
}

std::unique_ptr<TParametre> TParametre::GetByNom(const QString& anneeScolaire, const QString& nom)
{
    const QString table = parametresTable(anneeScolaire);
    const SqlResult rows = Entity::Query(
        QStringLiteral("SELECT `P`.`nom`, `P`.`valeur_text`, `P`.`valeur_blob`, `P`.`description`, "
                       "`P`.`type_param`\nFROM %1 `P`\nWHERE `P`.`nom` = ?")
            .arg(table),
        {nom});
    if (rows.isEmpty())
        return nullptr;
    const QString typeParam = rows.text(0, "type_param");
    // The type code decides which column is read: an image row gets the image constructor and an
    // empty text, and any other row gets its text and no picture.
    if (typeParam == TypeImage) {
        return std::make_unique<TParametre>(rows.text(0, "nom"), rows.text(0, "description"), typeParam,
                                            ImageFromBlob(rows.value(0, "valeur_blob").toByteArray()));
    }
    return std::make_unique<TParametre>(rows.text(0, "nom"), rows.text(0, "valeur_text"),
                                        rows.text(0, "description"), typeParam);
}

QString TParametre::GetParamValueText(const QString& anneeScolaire, const QString& nom,
                                      const QString& defaultValue)
{
    const std::unique_ptr<TParametre> parametre = GetByNom(anneeScolaire, nom);
    return parametre ? parametre->GetValeurText() : defaultValue;
}

QHash<QString, QString> TParametre::GetParamValueTexts(const QString& anneeScolaire,
                                                       const QHash<QString, QString>& defaults)
{
    const QString table = parametresTable(anneeScolaire);
    // The result starts as a copy of the defaults, so a key with no row keeps its default, and
    // each row found overwrites its key's value.
    QHash<QString, QString> values = defaults;
    // An empty request returns at once, because an IN list needs at least one value. The year has
    // already been checked by then.
    if (defaults.isEmpty())
        return values;
    const QStringList keys = defaults.keys();
    const SqlResult rows = Entity::Query(
        QStringLiteral("SELECT `P`.`nom`, `P`.`valeur_text`, `P`.`type_param`\nFROM %1 `P`\nWHERE `P`.`nom` IN (%2)")
            .arg(table, Placeholders(int(keys.size()))),
        QVariantList(keys.cbegin(), keys.cend()));
    for (int row = 0; row < rows.size(); ++row) {
        // The server returns the stored spelling of the name, which may differ from the asked key
        // in case or trailing blanks, so askedKey maps it back. A row that answers no asked key is
        // skipped.
        const QString key = askedKey(keys, rows.text(row, "nom"));
        if (!key.isEmpty())
            values.insert(key, textValue(rows, row));
    }
    return values;
}

QImage TParametre::GetParamValueBlob(const QString& anneeScolaire, const QString& nom,
                                     const QImage& defaultValue)
{
    const std::unique_ptr<TParametre> parametre = GetByNom(anneeScolaire, nom);
    return parametre ? parametre->GetValeurBlob() : defaultValue;
}

void TParametre::Update(const QString& anneeScolaire, const QString& nom, const QString& valeurText,
                        const QString& description, const QString& typeParam,
                        const QImage& valeurBlob)
{
    const QString table = parametresTable(anneeScolaire);
    // Whether GetByNom finds the row decides between the UPDATE and the INSERT statement.
    const bool exists = GetByNom(anneeScolaire, nom) != nullptr;
    const bool image = typeParam == TypeImage;

    // Every field is bound through Entity::TextValue except the picture, which is bound as the
    // bytes from blobValue.
    QVariantMap values{
        {QStringLiteral("nom"), Entity::TextValue(nom)},
        {QStringLiteral("description"), Entity::TextValue(description)},
        {QStringLiteral("type_param"), Entity::TextValue(typeParam)},
    };
    if (image) {
        values.insert(valueColumn(image), blobValue(valeurBlob));
    } else {
        // Only the gateway keys are enciphered; isEnciphered matches them ignoring case and
        // surrounding blanks. Every other text is stored as given.
        const QString stored =
            isEnciphered(nom) ? EncryptWithPassphrase(valeurText, SystemPassphrase()) : valeurText;
        values.insert(valueColumn(image), Entity::TextValue(stored));
    }
    Entity::Query(exists ? updateStatement(table, image) : insertStatement(table, image), values);
}

void TParametre::Update(const QString& anneeScolaire, const TParametre& parametre)
{
    Update(anneeScolaire, parametre.GetNom(), parametre.GetValeurText(), parametre.GetDescription(),
           parametre.GetTypeParam(), parametre.GetValeurBlob());
}
