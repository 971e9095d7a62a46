/*
 * Database access for the parameters of the year's database: the type filters, the filtered
 * listing, one parameter's allowed values, reading one parameter for a save that checks changes
 * made elsewhere, that save, the journal line for a change of cancellation user, and turning a
 * read record into a row.
 */
#include "shell/admin/ParameterList.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolRecord.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "fees/payments/engine/DoubleAuthentication.h"
#include "platform/sql/AppError.h"
#include "shell/admin/UserAccounts.h"
#include "platform/sql/SqlRunner.h"

// Pairs of shown label and type code; the empty code of "Tous" makes Read add no type condition.
const QList<std::pair<QString, QString>>& ParameterList::TypeFilters()
{
    static const QList<std::pair<QString, QString>> filters = {
        {QStringLiteral("Tous"), QString()},
        {QStringLiteral("Texte"), QStringLiteral("CH")},
        {QStringLiteral("Entier"), QStringLiteral("E")},
        {QStringLiteral("Reel"), QStringLiteral("R")},
        {QStringLiteral("Oui/Non"), QStringLiteral("B")},
        {QStringLiteral("Image"), QStringLiteral("IM")},
        {QStringLiteral("Liste de valeurs"), QStringLiteral("LOV")},
    };
    return filters;
}

// Only displayed parameters are listed, those whose name starts with prefix or matches the fixed
// second pattern; for example prefix "FIN_" gives the pattern "FIN_%". display_val reads "(IMAGE)"
// for images, "Oui/Vrai" or "Non/Faux" for booleans by whether the text is '1', and the text
// itself otherwise.
QList<ParameterRow> ParameterList::Read(const QString& prefix, const QString& typeCode,
                                        const QString& descriptionFilter)
{
    // The keys' patterns keep "_" as the one-character wildcard the module
    // prefixes have always been matched with; the typed filter matches itself.
    QString sql = QStringLiteral(
        "SELECT P.nom, P.valeur_text, P.valeur_blob, P.type_param, P.description, "
        "IF(P.type_param = 'IM', '(IMAGE)', IF(P.type_param = 'B', "
        "IF(P.valeur_text = '1', 'Oui/Vrai', 'Non/Faux') , P.valeur_text)) AS display_val\n"
        "FROM parametres P Where P.display = '1' AND (P.nom LIKE ? OR P.nom LIKE ?)");
    QVariantList values{prefix + QLatin1Char('%'), QStringLiteral("ORVANE_%")};
    if (!typeCode.isEmpty()) {
        sql += QStringLiteral(" AND P.type_param = ?");
        values.append(typeCode);
    }
    // A filter of spaces only adds no condition; any other is used untrimmed, escaped so a typed %
    // or _ matches itself.
    if (!descriptionFilter.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND P.description LIKE ?");
        values.append(QLatin1Char('%') + EscapeLikePattern(descriptionFilter) + QLatin1Char('%'));
    }
    sql += QStringLiteral("\nORDER BY description ASC, nom ASC, type_param ASC");
    const SqlResult rows = KVDataModule->Year().run(sql, values);
    QList<ParameterRow> parameters;
    for (int row = 0; row < rows.size(); ++row) {
        parameters.append({rows.text(row, "nom"), rows.text(row, "valeur_text"),
                           rows.value(row, "valeur_blob").toByteArray(),
                           rows.text(row, "type_param"), rows.text(row, "description"),
                           rows.text(row, "display_val")});
    }
    return parameters;
}

QStringList ParameterList::AllowedValues(const QString& nom)
{
    // Values in id order; an empty list when the parameter has none.
    const SqlResult rows = KVDataModule->Year().run(
        QStringLiteral("SELECT valeur FROM parametres_values WHERE nom_parametre = ? ORDER BY id"),
        {nom});
    QStringList values;
    for (const QVariant& value : rows.column(QStringLiteral("valeur")))
        values.append(value.toString());
    return values;
}

RecordAsRead ParameterList::ReadOne(const QString& nom)
{
    // Locks the row by nom and reads the four value columns, so a later save can see whether
    // another workstation changed them.
    const RecordLock parametre{QStringLiteral("parametres"), QStringLiteral("nom"), nom,
                               RecordLock::DeletedElsewhere(QStringLiteral("Ce paramètre"))};
    return RecordAsRead::Read(parametre,
                              {QStringLiteral("valeur_text"), QStringLiteral("valeur_blob"),
                               QStringLiteral("description"), QStringLiteral("type_param")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("ce paramètre")));
}

void ParameterList::Save(const QString& annee, const QString& login, const std::optional<RecordAsRead>& read,
                         const TParametre& parametre, const std::function<void()>& alongside)
{
    SaveCall(Write::ParameterValue, login).Run([&](GuardedWrite& guard) {
        // Without a read record nothing is compared and the value is written as is.
        if (read)
            guard.Replacing(*read);
        // Entered before the update, and alongside runs after it inside the same Run call.
        guard.Enter();
        TParametre::Update(annee, parametre);
        if (alongside)
            alongside();
    });
}

void ParameterList::JournalCancellationUser(const QString& annee, const QString& login, const QString& nom,
                                            const QString& chosen)
{
    // An empty choice writes nothing and locks no user.
    if (chosen.isEmpty())
        return;
    // The chosen user's record is locked before his login is checked as active; an inactive one
    // throws AppError instead of journaling.
    SchoolRecord::User(chosen).Lock();
    if (!DoubleAuthentication::IsActiveLogin(annee, chosen))
        throw AppError(InactiveCancellationUser);
    // For nom "X" and chosen "bob" the label ends in "[X =  bob]", with two spaces after the
    // equals sign.
    JournalWriter::UpdateJournal(login,
                                 QStringLiteral("Changement/définition d'un utilisateur responsable de l'annulation "
                                                "d'un versement : [")
                                     + nom + QStringLiteral(" =  ") + chosen + QLatin1Char(']'),
                                 QStringLiteral("Modification"), UserAccounts::JournalDomain);
}

// Fills the five stored fields from the record; the display value is left at its default.
ParameterRow ParameterList::RowOf(const RecordAsRead& parametre)
{
    ParameterRow row;
    row.nom = parametre.key().toString();
    row.valeurText = parametre.text(QStringLiteral("valeur_text"));
    row.valeurBlob = parametre.value(QStringLiteral("valeur_blob")).toByteArray();
    row.typeParam = parametre.text(QStringLiteral("type_param"));
    row.description = parametre.text(QStringLiteral("description"));
    return row;
}
