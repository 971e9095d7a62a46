#include "shell/admin/ReportParameters.h"
#include "data/KVDataModuleU.h"
#include "data/SetupRights.h"

SqlResult ReportParameters::Read()
{
    return KVDataModule->Year().run(QStringLiteral("SELECT * from parametre_etat LIMIT 1"));
}

void ReportParameters::Save(const UserSession& session, const QString& titreRecu, const QString& formatBulletin)
{
    SetupRights::RequireChange(session, SetupRights::Parametres);
    const SqlRunner year = KVDataModule->Year();
    const QString titre = titreRecu.trimmed();
    const QVariant format =
        formatBulletin.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(formatBulletin);
    if (Read().isEmpty()) {
        year.run(QStringLiteral("INSERT INTO parametre_etat (format_bulletin, titre_recu) "
                                "VALUES(?, ?)"),
                 {format, titre});
    } else if (formatBulletin.isEmpty()) {
        year.run(QStringLiteral("UPDATE parametre_etat SET titre_recu = ?"), {titre});
    } else {
        year.run(QStringLiteral("UPDATE parametre_etat SET format_bulletin=?, titre_recu = ?"),
                 {format, titre});
    }
}
