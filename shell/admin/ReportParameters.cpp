#include "shell/admin/ReportParameters.h"
#include "data/GuardedWrite.h"
#include "data/KVDataModuleU.h"
#include "data/RecordChangedElsewhere.h"
#include "data/SetupRights.h"

SqlResult ReportParameters::Read()
{
    return KVDataModule->Year().run(QStringLiteral("SELECT * from parametre_etat LIMIT 1"));
}

std::optional<RecordAsRead> ReportParameters::ReadAsStored()
{
    return RecordAsRead::FindOnlyRow(QStringLiteral("parametre_etat"), QStringLiteral("les paramètres des états"),
                                     false, {QStringLiteral("format_bulletin"), QStringLiteral("titre_recu")});
}

void ReportParameters::Save(const UserSession& session, const QString& titreRecu, const QString& formatBulletin,
                            const std::optional<RecordAsRead>& read)
{
    SetupRights::RequireChange(session, SetupRights::Parametres);
    GuardedWrite guard(Write::ReportParameters, session.Login);
    if (read) {
        guard.Replacing(*read);
    } else {
        // The form found no row: a first save. Another desk's first save
        // since then is not overwritten; both inserting at the same instant
        // share the first id, which the server refuses twice.
        guard.Checking([] {
            if (!Read().isEmpty())
                throw RecordChangedElsewhere(RecordAsRead::ChangedElsewhere(QStringLiteral("les paramètres des états")));
        });
    }
    guard.Enter();
    const SqlRunner year = KVDataModule->Year();
    const QString titre = titreRecu.trimmed();
    const QVariant format =
        formatBulletin.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(formatBulletin);
    if (Read().isEmpty()) {
        year.run(QStringLiteral("INSERT INTO parametre_etat (id, format_bulletin, titre_recu) "
                                "VALUES(1, ?, ?)"),
                 {format, titre});
    } else if (formatBulletin.isEmpty()) {
        year.run(QStringLiteral("UPDATE parametre_etat SET titre_recu = ?"), {titre});
    } else {
        year.run(QStringLiteral("UPDATE parametre_etat SET format_bulletin=?, titre_recu = ?"),
                 {format, titre});
    }
}
