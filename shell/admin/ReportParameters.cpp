#include "shell/admin/ReportParameters.h"
#include "data/writes/DuplicateKey.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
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
    SaveCall(Write::ReportParameters, session.Login).Run([&](GuardedWrite& guard) {
        SetupRights::RequireChange(session, SetupRights::Parametres);
        if (read) {
            guard.Replacing(*read);
        } else {
            // The form found no row: a first save. Another desk's first save
            // since then is not written over; one at the same instant meets the
            // unique key below.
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
        if (!read) {
            // The form read none: the first save of the year. A unique key lets
            // one row in, so that a second desk's first save is refused rather
            // than written over the first, or beside it.
            try {
                year.run(QStringLiteral("INSERT INTO parametre_etat (format_bulletin, titre_recu) "
                                        "VALUES(?, ?)"),
                         {format, titre});
            } catch (const AppError& error) {
                if (IsDuplicateKey(error))
                    throw RecordChangedElsewhere(RecordAsRead::ChangedElsewhere(QStringLiteral("les paramètres des états")));
                throw;
            }
        } else if (formatBulletin.isEmpty()) {
            year.run(QStringLiteral("UPDATE parametre_etat SET titre_recu = ?"), {titre});
        } else {
            year.run(QStringLiteral("UPDATE parametre_etat SET format_bulletin=?, titre_recu = ?"),
                     {format, titre});
        }
    });
}
