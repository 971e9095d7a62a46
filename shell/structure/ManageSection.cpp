/*
 * Backs the sections list and dialog over the current year's section table, with each section tied
 * to a language. The Check methods return the form's refusal message, which is empty when the save
 * may go on. Create, Modify and Delete first pass SetupRights::RequireChange for the sections
 * right, then write inside a SaveCall whose GuardedWrite door is entered before the SQL. Modify
 * and Delete work from a RecordAsRead built by Read or Listed.
 */
#include "shell/structure/ManageSection.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "data/RecordLock.h"
#include "data/SchoolRecord.h"
#include "data/SetupRights.h"
#include "data/entities/UniteCSection.h"

ManageSection::ManageSection(const UserSession& session) : m_session(session) {}

SqlResult ManageSection::List() const
{
    // The inner join leaves out any section whose language row is missing.
    return KVDataModule->Year().run(
        QStringLiteral("SELECT S.id, S.code, S.libelle, S.id_langue, L.libelle AS libelle_langue\n"
                       "FROM section S INNER JOIN langue L on L.id = S.id_langue\n"
                       "ORDER BY S.code ASC, S.libelle ASC, L.libelle ASC"));
}

SqlResult ManageSection::CodesAndLabels()
{
    return KVDataModule->Year().run(QStringLiteral("SELECT S.code, S.libelle FROM section S"));
}

QString ManageSection::CheckCreate(const QString& code, const QString& libelle) const
{
    // The code is checked before the label, so when both are taken only the code's message comes
    // back.
    const SqlResult all = CodesAndLabels();
    if (AnySameNameInColumn(all.column(QStringLiteral("code")), code))
        return QStringLiteral("Il existe une section avec ce code.");
    if (AnySameNameInColumn(all.column(QStringLiteral("libelle")), libelle))
        return QStringLiteral("Il existe une section avec ce libellé.");
    return {};
}

QString ManageSection::CheckModify(const QString& code, const QString& libelle) const
{
    // The code is looked up in the session's year, and a missing one is reported inside double
    // quotes.
    if (!TCSection::FindByCode(code, m_session.Annee))
        return QStringLiteral("Il n'existe aucune section avec pour code \"") + code + QLatin1Char('"');
    // Rows of the same code are left out, so a section keeping its own label is not refused.
    if (TakenByAnother(CodesAndLabels(), QStringLiteral("code"), code, QStringLiteral("libelle"), libelle))
        return QStringLiteral("Il existe une autre section avec ce libellé.");
    return {};
}

QString ManageSection::CheckDelete(int id) const
{
    // Only levels block a deletion here, and one row is enough, hence LIMIT 1.
    const SqlResult levels = KVDataModule->Year().run(
        QStringLiteral("SELECT N.code FROM niveau N WHERE id_section = :id_section LIMIT 1"),
        QVariantMap{{QStringLiteral("id_section"), id}});
    if (levels.isEmpty())
        return {};
    return QStringLiteral("Impossible de supprimer cette section.\r\n"
                          "Il existe des niveaux liés à cette section");
}

void ManageSection::Create(const QString& code, const QString& libelle, int idLangue) const
{
    // The right is checked ahead of the SaveCall, so a user without it never reaches the door or
    // the insert.
    SetupRights::RequireChange(m_session, SetupRights::Sections);
    SaveCall(Write::SectionCreation, m_session.Login).Run([&](GuardedWrite& door) {
        // The door names the chosen language, as the level writes name their section.
        door.Coded({code}).Named({libelle})
            .Naming(SchoolRecord::Language(idLangue))
            .Unique(QStringLiteral("code"), code)
            .Unique(QStringLiteral("libelle"), libelle)
            .Enter();
        KVDataModule->Year().run(
            QStringLiteral("INSERT INTO `section` (`code`, `libelle`, `id_langue` ) "
                           "value(:code, :libelle, :id_langue)"),
            QVariantMap{{QStringLiteral("code"), code},
                        {QStringLiteral("libelle"), libelle},
                        {QStringLiteral("id_langue"), idLangue}});
    });
}

RecordAsRead ManageSection::Read(int id)
{
    return RecordAsRead::Read(SchoolRecord::Section(id),
                              {QStringLiteral("code"), QStringLiteral("libelle"), QStringLiteral("id_langue")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("cette section")));
}

void ManageSection::Modify(const RecordAsRead& section, const QString& libelle, int idLangue) const
{
    SetupRights::RequireChange(m_session, SetupRights::Sections);
    // The update matches on the code as read, so only the label and language change, never the
    // code.
    const QString code = section.text(QStringLiteral("code"));
    SaveCall(Write::SectionEdit, m_session.Login).Run([&](GuardedWrite& door) {
        // Unique excludes the section's own key so it may keep its label.
        door.Named({libelle})
            .Replacing(section)
            .Naming(SchoolRecord::Language(idLangue))
            .Unique(QStringLiteral("libelle"), libelle, section.key())
            .Enter();
        KVDataModule->Year().run(
            QStringLiteral("UPDATE `section` SET libelle = :libelle, id_langue = :id_langue\n"
                           "WHERE code = :code"),
            QVariantMap{{QStringLiteral("libelle"), libelle},
                        {QStringLiteral("id_langue"), idLangue},
                        {QStringLiteral("code"), code}});
    });
}

RecordAsRead ManageSection::Listed(const SqlRow& row)
{
    return RecordAsRead::Listed(SchoolRecord::Section(row.value(QStringLiteral("id"))),
                                {QStringLiteral("code"), QStringLiteral("libelle"), QStringLiteral("id_langue")},
                                QStringLiteral("cette section"), row);
}

QString ManageSection::Delete(const RecordAsRead& listed) const
{
    SetupRights::RequireChange(m_session, SetupRights::Sections);
    const int id = listed.key().toInt();
    return SaveCall(Write::SectionDeletion, m_session.Login)
        .DeleteUnlessRefused<QString>(listed, [&] { return CheckDelete(id); }, [&] {
        KVDataModule->Year().run(QStringLiteral("DELETE FROM section WHERE id = :id"),
                                 QVariantMap{{QStringLiteral("id"), id}});
    });
}
