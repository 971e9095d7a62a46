/*
 * The language dialog gives the code-and-label dialog its messages and sends its uniqueness check
 * and its write to ManageLangue, as a modification when Edit is set and as a creation otherwise.
 */
#include "shell/structure/DlgLangue.h"

TFrmDlgLangue::TFrmDlgLangue(const UserSession& session, QWidget* parent)
    : TCodeLibelleDialog({QStringLiteral("Vous devez indiquer le code de la langue."),
                          QStringLiteral("Vous devez indiquer le libellé de la langue."),
                          QStringLiteral("Une erreur est survenue lors de la modification d'une langue.\r\n"),
                          QStringLiteral("Une erreur est survenue lors de l'enregistrement d'une langue.\r\n"),
                          QStringLiteral("langue")},
                         parent),
      m_langues(session)
{
    setObjectName(QStringLiteral("FrmDlgLangue"));
}

QString TFrmDlgLangue::CheckUnique(const QString& code, const QString& libelle) const
{
    return Edit ? m_langues.CheckModify(code, libelle) : m_langues.CheckCreate(code, libelle);
}

void TFrmDlgLangue::Write(const QString& code, const QString& libelle)
{
    // Modifying passes the language as the form read it (Lue()) and the new label only: the code
    // is not passed, so it stays as stored.
    if (Edit)
        m_langues.Modify(Lue(), libelle);
    else
        m_langues.Create(code, libelle);
}

#include "moc_DlgLangue.cpp"
