/*
 * Backs the language list and dialog over the current year's langue table. List feeds the grid,
 * and the Check methods return the form's refusal message, which is empty when the save may go on.
 * Create, Modify and Delete first pass SetupRights::RequireChange for the sections right, then
 * write inside a SaveCall whose GuardedWrite door is entered before the SQL. Modify and Delete
 * work from a RecordAsRead built by Read or Listed, so the code and key they use are the ones the
 * user saw.
 */
#include "shell/structure/ManageLangue.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "data/RecordLock.h"
#include "data/SchoolRecord.h"
#include "data/SetupRights.h"
#include "data/entities/UniteCLangue.h"

ManageLangue::ManageLangue(const UserSession& session) : m_session(session) {}

SqlResult ManageLangue::List() const
{
    return KVDataModule->Year().run(
        QStringLiteral("SELECT L.id, L.code, L.libelle FROM langue L ORDER BY L.libelle ASC"));
}

SqlResult ManageLangue::CodesAndLabels()
{
    return KVDataModule->Year().run(QStringLiteral("SELECT L.code, L.libelle FROM langue L"));
}

QString ManageLangue::CheckCreate(const QString& code, const QString& libelle) const
{
    // One query serves both rules, and the code is checked first: when a code and a label are both
    // taken, only the code's message comes back.
    const SqlResult all = CodesAndLabels();
    if (AnySameNameInColumn(all.column(QStringLiteral("code")), code))
        return QStringLiteral("Il existe une langue avec ce code.");
    if (AnySameNameInColumn(all.column(QStringLiteral("libelle")), libelle))
        return QStringLiteral("Il existe une langue avec ce libellé.");
    return {};
}

QString ManageLangue::CheckModify(const QString& code, const QString& libelle) const
{
    // A code missing from the session's year is refused before any label is compared.
    if (!TCLangue::FindByCode(code, m_session.Annee))
        return QStringLiteral("Il n'existe aucune langue avec pour code ") + code;
    // Rows with the same code are left out, so a language keeping its own label passes. Code "FR"
    // with "Français" is accepted, while another code asking for "Français" is refused.
    if (TakenByAnother(CodesAndLabels(), QStringLiteral("code"), code, QStringLiteral("libelle"), libelle))
        return QStringLiteral("Il existe une autre langue avec ce libellé.");
    return {};
}

QString ManageLangue::CheckDelete(int id) const
{
    const QVariantMap language{{QStringLiteral("id_langue"), id}};
    // Sections are checked before classes, so a language used by both reports the sections. LIMIT
    // 1 is used because one row is enough to refuse.
    if (!KVDataModule->Year()
             .run(QStringLiteral("SELECT S.code FROM section S WHERE S.id_langue = :id_langue LIMIT 1"),
                  language)
             .isEmpty())
        return QStringLiteral("Impossible de supprimer cette langue.\r\n"
                              "Il existe des sections liées à cette langue");
    if (!KVDataModule->Year()
             .run(QStringLiteral("SELECT C.code FROM classe C WHERE C.id_langue = :id_langue LIMIT 1"),
                  language)
             .isEmpty())
        return QStringLiteral("Impossible de supprimer cette langue.\r\n"
                              "Il existe des classes liées à cette langue");
    return {};
}

void ManageLangue::Create(const QString& code, const QString& libelle) const
{
    // The right is checked ahead of the SaveCall, so a user without it never reaches the door or
    // the insert.
    SetupRights::RequireChange(m_session, SetupRights::Sections);
    SaveCall(Write::LanguageCreation, m_session.Login).Run([&](GuardedWrite& door) {
        door.Coded({code})
            .Named({libelle})
            .Unique(QStringLiteral("code"), code)
            .Unique(QStringLiteral("libelle"), libelle)
            .Enter();
        KVDataModule->Year().run(
            QStringLiteral("INSERT INTO `langue` (`code`, `libelle`) value(:code, :libelle)"),
            QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("libelle"), libelle}});
    });
}

RecordAsRead ManageLangue::Read(int id)
{
    return RecordAsRead::Read(SchoolRecord::Language(id), {QStringLiteral("code"), QStringLiteral("libelle")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("cette langue")));
}

void ManageLangue::Modify(const RecordAsRead& langue, const QString& libelle) const
{
    SetupRights::RequireChange(m_session, SetupRights::Sections);
    // The update matches on the code as read and sets only the label, so a language's code never
    // changes here.
    const QString code = langue.text(QStringLiteral("code"));
    SaveCall(Write::LanguageEdit, m_session.Login).Run([&](GuardedWrite& door) {
        door.Named({libelle})
            .Replacing(langue)
            .Unique(QStringLiteral("libelle"), libelle, langue.key())
            .Enter();
        KVDataModule->Year().run(
            QStringLiteral("UPDATE `langue` SET libelle = :libelle\nWHERE code = :code"),
            QVariantMap{{QStringLiteral("libelle"), libelle}, {QStringLiteral("code"), code}});
    });
}

RecordAsRead ManageLangue::Listed(const SqlRow& row)
{
    return RecordAsRead::Listed(SchoolRecord::Language(row.value(QStringLiteral("id"))),
                                {QStringLiteral("code"), QStringLiteral("libelle")}, QStringLiteral("cette langue"),
                                row);
}

QString ManageLangue::Delete(const RecordAsRead& listed) const
{
    SetupRights::RequireChange(m_session, SetupRights::Sections);
    const int id = listed.key().toInt();
    return SaveCall(Write::LanguageDeletion, m_session.Login)
        .DeleteUnlessRefused<QString>(listed, [&] { return CheckDelete(id); }, [&] {
        KVDataModule->Year().run(QStringLiteral("DELETE FROM langue WHERE id = :id"),
                                 QVariantMap{{QStringLiteral("id"), id}});
    });
}
